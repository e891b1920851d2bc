// The transfer context: one record holding everything the walk of one part
// (or of the assembly itself) into the host needs. The plug-in object owns
// one; each part begins with SetupPart, and the geometry walks, the record
// creators, the named selections, the refresh write-back and the evaluator
// all work on this one record. Operations defined by the walks are declared
// here with the fields they use.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "creo/Toolkit.h"
#include "host/HostEntity.h"
#include "host/HostGeometryBuilder.h"
#include "host/HostMatrix4.h"
#include "host/HostModel.h"
#include "host/HostPart.h"
#include "host/HostProperty.h"
#include "platform/BstrHolder.h"
#include "platform/ComPtr.h"
#include "transfer/LookupMemory.h"
#include "transfer/Point3.h"
#include "transfer/TessMesh.h"
#include "transfer/VertexEnds.h"

class CQXPlugInObject;
class KeyFilter;
class QXStream;
struct HostAssemblyPart;
struct IStream;

class PartDataCollector {
 public:
  // Stamps of stored data from before the current naming scheme.
  static constexpr std::uint32_t kCurrentStampDate = 20071011;
  static constexpr std::uint32_t kInitialStampVersion = 170;
  static constexpr std::uint32_t kCurrentStampVersion = 120;
  static constexpr std::int32_t kVertexKeyBase = static_cast<std::int32_t>(0xFECED300u);
  // Joins a component's path to its name in a part key.
  static constexpr std::u16string_view kKeyJoin = u"@#$%=";

  // An outer contour of a surface with the inner contours it contains, in
  // the order the contour visit gives them, and its edge-id key.
  struct FaceLoop {
    ProContour outer = nullptr;
    std::vector<ProContour> inner;
    std::u16string key;
  };
  // Host entities by the item id they were made from.
  using HostEntityMap = std::pmr::unordered_map<std::int32_t, ComPtr<HostEntity>>;

  PartDataCollector() = default;
  ~PartDataCollector();
  PartDataCollector(const PartDataCollector&) = delete;
  PartDataCollector& operator=(const PartDataCollector&) = delete;

  // Lifecycle (always S_FALSE).
  HRESULT SetupPart(ProMdl setupModel, int setupMode, std::u16string_view name, CQXPlugInObject* setupPlugIn,
                    HostModel* setupHostModel, int setupGeometryMode, int setupIsAssembly,
                    std::u16string_view oldName);
  // Names the host part; target receives the old-name property when there is one.
  HRESULT NameHostPart(HostPart* part, HostAssemblyPart* target, int isPart);
  // Releases the host faces and edges and empties the per-body maps. The
  // cancel flag survives: a cancel lasts for the rest of its transfer.
  void Reset();
  void RequestAbort() { abortFlag = 1; }
  // Only the start of a transfer clears a cancel.
  void ClearAbort() { abortFlag = 0; }
  bool IsAborted() const { return abortFlag != 0; }
  // The model's own item id is in excludedIds.
  bool IsModelExcluded() const;

  // Accessors.
  int GetResultFlag() const { return noBody; }
  std::map<std::int32_t, std::int32_t>* GetBodyList1() { return &quiltBodies; }
  std::map<std::int32_t, std::int32_t>* GetBodyList2() { return &shellBodies; }
  std::map<std::int32_t, BstrHolder>* GetBodyList3() { return &curveBodies; }
  void SetLoopMode(std::uint8_t flag) { loopMode = flag; }
  void SetPlugIn(CQXPlugInObject* object) { plugIn = object; }
  std::map<std::int32_t, std::vector<std::int32_t>> CopyMemberList() const { return facePieces; }
  void SetTransferOption(int value) { geometryMode = value; }
  std::uint8_t IsSplitDisjointBodies() const { return splitDisjoint; }
  std::vector<FaceLoop> CopyVertexGroups() const { return faceLoops; }
  ProContour GetCurrentContour() const { return currentContour; }
  ProCurve GetCurrentCurve() const { return currentCurve; }
  ProEdge GetCurrentEdge() const { return currentEdge; }
  int GetContourCount() const { return contourCount; }
  ProSurface GetSurfaceHandle() const { return currentSurface; }
  std::map<std::int32_t, std::map<std::int32_t, Point3>> CopyContourMap() const { return vertexGroups; }

  ProError VisitLayers(ProMdl layerModel);
  // Facets of the current surface fall into as many connected groups as it
  // has outer contours: S_OK, else E_FAIL.
  HRESULT CheckFaceTessellation();
  void FreeTessellationBuffers();
  // Edge ids of contours: as decimal text onto faceEdgeKey, into shellEdgeIdScratch.
  ProError AppendEdgeId(ProEdge edge, ProError status);
  ProError CollectShellEdgeId(ProEdge edge, ProError status);

  // B-rep bodies (geometry mode 0): solids, one body per shell when split, quilts.
  HRESULT TransferSingleBody(HostGeometryBuilder* target);
  ProError DecomposeShells();
  // The shells for one body each; false, with the decomposition's warning
  // noted, when they can't be found.
  bool SplitIntoShells();
  HRESULT TransferMultiBody(HostGeometryBuilder* target);
  HRESULT TransferBodyFaces(HostGeometryBuilder* target, const std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>>& edgeIds,
                            const std::vector<std::pair<std::int32_t, ProContour>>& contours);
  HRESULT TransferQuilts(HostGeometryBuilder* target);
  HRESULT TransferCurveFeatures(HostGeometryBuilder* target);
  // Visit actions and filters of the body walk.
  ProError OnSolidSurface(ProSurface surface, ProError status);
  ProError OnQuiltSurfaceInXYPlane(ProSurface surface, ProError status);
  ProError OnQuiltSurfaceInXYPlane2(ProSurface surface, ProError status);
  ProError CountSurface(ProSurface surface, ProError status);
  ProError CountQuiltSurface(ProSurface surface, ProError status);
  ProError OnQuilt(ProQuilt quilt, ProError status);
  ProError CountSurfacesOfQuilt(ProQuilt quilt, ProError status);
  ProError QuiltHasSurfaces(ProQuilt quilt, ProError status);
  ProError FilterQuilt(ProQuilt quilt);
  ProError FilterCurveItem(ProGeomitem* item);
  ProError OnCurveFeature(ProFeature* feature, ProError status);
  ProError OnFeatureCurves(ProFeature* feature, ProError status);

  // Faces and loops.
  HRESULT TransferFace(HostGeometryBuilder* target, std::int32_t surfaceId, ProContour contour,
                       std::vector<std::int32_t> edgeIds);
  int TransferFaceLoops(std::u16string_view key);
  int TransferEdges(HostGeometryBuilder* target, const std::vector<std::int32_t>& edgeIds, HostEntity* loop);
  int TransferWholeFace(int& count, ProSurface surface, ComPtr<HostEntity>& holder);
  int TransferFaceByContours(ProSurface surface, ComPtr<HostEntity>& holder, bool hasSelections,
                             std::vector<std::int32_t>& hostIds, int& count, std::int32_t& first);
  int TransferFaceFallback(int& count, ProSurface surface, ComPtr<HostEntity>& holder);
  ProError CollectFaceContours(ProSurface surface);
  ProError CollectFaceLoops(ProSurface surface);
  int FindContainingContours();
  ProError TransferLoop(ProContour contour);
  ProError VisitLoopEdgeIds(ProContour contour);
  ProError ClassifyContour(ProContour contour, ProError status);
  ProError CountExternalContour(ProContour contour, ProError status);
  HostEntity* FindHostFace(std::int32_t surfaceId) const;
  HostEntity* FindHostEdge(std::int32_t edgeId) const;
  void MapHostEntity(std::int32_t shell, HostEntity* body);

  // Edges and vertices.
  ProError TransferEdge(ProEdge edge, ProError status);
  // The host vertex registered for the edge end, or null.
  ComPtr<HostEntity> KnownVertex(int edgeId, int end) const;
  // For an edge end without a host vertex yet: the keys of every edge end
  // listed there, in pendingVertexKeys.
  void CollectEdgeVertices(const VertexEnds& listed);

  // Entities with their reference keys. Suffixes are the body's shell key or
  // the face's outer-contour key.
  HRESULT CreateSolidBody(HostGeometryBuilder* target, ProMdl bodyModel, std::u16string_view suffix, HostEntity** body);
  HRESULT CreateSheetBody(std::int32_t quiltId, HostGeometryBuilder* target, ProMdl bodyModel, HostEntity** body);
  HRESULT CreateFaceRecord(HostGeometryBuilder* target, ProSurface surface, std::u16string_view suffix, HostEntity** face);
  HRESULT CreateEdgeRecord(HostGeometryBuilder* target, ProEdge edge, HostEntity** entity);
  HRESULT CreateCurveRecord(HostGeometryBuilder* target, ProCurve curve, HostEntity** entity);
  HRESULT CreateCurveAndGetId(ProCurve curve, HostEntity** entity);
  // end: 0 start, 1 end, 2 the given value is the key number.
  HRESULT CreateVertexRecord(std::int32_t id, HostGeometryBuilder* target, const Point3& position, int end,
                             std::int32_t value, HostEntity** vertex);
  // The reference bytes of a key (new scheme) or of a joined key (old scheme).
  HRESULT MakeReferenceBlob(std::u16string_view key, std::vector<BYTE>& bytes);
  HRESULT MakeReferenceBlobJoined(std::u16string& prefix, std::u16string_view key, std::vector<BYTE>& bytes);
  // Refresh: the stored references of the part input stream, at the block,
  // by a reader of its own (the block may begin with its own byte-order
  // mark). True when the block was whole: the stream then stands after it.
  bool ReadReferenceData(IStream* stream);

  // The part's geometry into the builder: B-rep (geometry mode 0), facets per
  // surface (1) or facets of the whole part (2). E_ABORT on a cancel, a
  // failing HRESULT on failure, S_FALSE when the part is skipped; each sets
  // noBody.
  HRESULT TransferPartBodies(HostGeometryBuilder* target, int bodyKinds, int mixedBodyChoice);
  HRESULT TransferFacetedSurfaces(HostGeometryBuilder* target, int bodyKinds, int mixedBodyChoice, int flag);
  HRESULT TransferFacetedPart(HostGeometryBuilder* target, int bodyKinds, int mixedBodyChoice, int flag);
  // Refresh: writes the stream's values into the model; *changed becomes 1
  // when a value changed. S_OK; E_FAIL for an unknown stream version or a
  // dimension the model refused; E_INVALIDARG for a name the model lacks or a
  // parameter that could not be changed.
  HRESULT ApplyParameterUpdate(BSTR name, IStream* stream, int* changed);
  // The value step: the count and the entries, read on by the reader that
  // read the stream's header (so a count is never taken for a byte-order mark).
  HRESULT UpdateParametersFromStream(BSTR name, QXStream& reader, int* changed);
  // The value step's writes: a dimension or parameter whose upper-cased name
  // is updateName takes updateValue.
  ProError OnDimension(ProDimension* dimension, ProError status);
  ProError OnParameter(ProParameter* parameter, ProError status);
  // Refresh: reads the stored part record (fingerprint and transform when
  // present; a transform that is not whole and finite is not given).
  HRESULT ReadPartRecord(IStream* stream, BSTR* fingerprint, double transform[16]);
  // Layers: the quilts and curves on layers that are not shown go into
  // excludedIds (always 0); the names of the pending selections reach the
  // host part and the list empties (always S_OK).
  int CollectLayers();
  HRESULT WriteNamedSelections(HostPart* part);
  // Visit actions of the layer walks: a layer, a feature's surface item, a
  // surface, an edge, a contour's edges, a quilt's surfaces; and the ids of
  // a hidden layer's quilts and curves. Each answers 0.
  ProError OnLayer(ProLayer* layer, ProError status);
  ProError OnLayerItem(ProGeomitem* item, ProError status);
  ProError OnLayerSurface(ProSurface surface, ProError status);
  ProError OnLayerEdge(ProEdge edge, ProError status);
  ProError VisitLayerContourEdges(ProContour contour, ProError status);
  ProError VisitLayerQuiltSurfaces(ProQuilt quilt, ProError status);
  ProError CollectLayerQuiltId(ProGeomitem* item, ProError status);
  ProError CollectLayerCurveId(ProGeomitem* item, ProError status);

  // Geometry records of faces, edges and curves. Each record takes the
  // builder, the item and the out entity, and answers 1 when it made the
  // entity with its data and evaluator, 0 when the item is not of its type or
  // could not be made. The face records read the current surface
  // (currentSurface, currentSurfaceId, currentSurfaceType), which the caller
  // sets first; the edge records the current edge.
  HRESULT GetSurfaceGeometry(double* uMin, double* vMin, double* uMax, double* vMax, int* orientation);
  int TransferPlaneFace(HostGeometryBuilder* target, ProSurface surface, HostEntity** face);
  int TransferCylinderFace(HostGeometryBuilder* target, ProSurface surface, HostEntity** face);
  int TransferConeFace(HostGeometryBuilder* target, ProSurface surface, HostEntity** face);
  int TransferTorusFace(HostGeometryBuilder* target, ProSurface surface, HostEntity** face);
  int TransferTorusFace2(HostGeometryBuilder* target, ProSurface surface, HostEntity** face);
  int TransferSplineFace(HostGeometryBuilder* target, ProSurface surface, HostEntity** face);
  int TransferGeneralFace(HostGeometryBuilder* target, ProSurface surface, HostEntity** face);
  // A face carried by facets: the geometry lives in its evaluator.
  int TransferFacetedSurfaceFace(HostGeometryBuilder* target, ProSurface surface, HostEntity** face);
  // The face records in their order for the geometry mode (B-rep: plane,
  // cylinder, cone, both tori, NURBS, general face; facets: cylinder, then
  // the faceted face); E_FAIL when none made the face.
  HRESULT MakeFaceRecord(HostGeometryBuilder* target, ProSurface surface, HostEntity** face);

  int TransferLineEdge(HostGeometryBuilder* target, ProEdge edge, HostEntity** entity);
  int TransferArcEdge(HostGeometryBuilder* target, ProEdge edge, HostEntity** entity);
  int TransferSplineEdge(HostGeometryBuilder* target, ProEdge edge, HostEntity** entity);
  int TransferOtherEdge(HostGeometryBuilder* target, ProEdge edge, HostEntity** entity);
  int TransferEdgeTessellation(HostGeometryBuilder* target, ProEdge edge, HostEntity** entity);
  // Makes the edge of that id current and tries the edge records in their
  // order for the geometry mode; E_FAIL when none made the edge.
  HRESULT MakeEdgeRecord(HostGeometryBuilder* target, int edgeId, HostEntity** entity);

  int TransferLineCurve(HostGeometryBuilder* target, ProCurve curve, HostEntity** entity);
  int TransferArcCurve(HostGeometryBuilder* target, ProCurve curve, HostEntity** entity);
  int TransferSplineCurve(HostGeometryBuilder* target, ProCurve curve, HostEntity** entity);
  // Reads the curve's type (and makes it current) and tries the line, arc
  // and NURBS records; E_FAIL when none made the curve.
  HRESULT MakeCurveRecord(HostGeometryBuilder* target, ProCurve curve, HostEntity** entity);
  // Whether the curve's sampled points lie in the XY plane (within 1e-5 of
  // the size of their box).
  bool CurveLiesInXYPlane(ProCurve curve);
  // Numbers an item in the facet modes by its entity class (1 vertex, 2
  // curve, 4 face: once per id, the first time; 8 body: counts it) and
  // assigns a face's or curve's named selections to its number. Always 0.
  int RegisterEntityId(std::int32_t id, int entityClass);
  // Named selections of one item under a host id; true when a name was added.
  bool AssignNamedSelections(std::uint32_t hostId, std::int32_t itemId, std::int32_t itemType);

  // Facets (geometry modes 1 and 2) and datum curves. The faceted faces:
  // one surface's mesh, or the whole part's meshes joined; 1 when made.
  int TransferFacetFace(HostGeometryBuilder* target, ProSurface surface, const TessMesh& mesh, HostEntity** face);
  int TransferMeshFace(HostGeometryBuilder* target, ProSurface surface, const TessMesh* pieces, int count,
                       HostEntity** face);
  // One surface's faceted face with its loops; -3 on a cancel, else 0.
  ProError OnFacetedSurface(ProSurface surface, const ComPtr<HostEntity>& face);
  // Visit actions of the datum curves: a curve item sent, a curve item
  // counted, a component of a composite curve sent.
  ProError TransferCurve(ProGeomitem* item, ProError status);
  ProError OnFeatureCurveItem(ProGeomitem* item, ProError status);
  ProError OnCompositeCurveComponent(ProCurve composite, ProCurve component, int index, bool flipped,
                                     ProError status);
  // A curve's end vertices, made or found by position, linked to the curve.
  HRESULT MapCurveEndVertices(ProCurve curve, HostEntity* entity);

  // Fields, in record order.
  ProMdl model = nullptr;
  std::int32_t mode = 0;
  BstrHolder shortName;
  BstrHolder instancePath;
  BstrHolder partKey;
  BstrHolder fullName;
  BstrHolder instanceName;
  std::map<std::int32_t, std::int32_t> quiltBodies;
  std::map<std::int32_t, std::int32_t> shellBodies;
  std::map<std::int32_t, BstrHolder> curveBodies;
  std::int32_t abortFlag = 0;
  // The first failure that lost an entity in this body step; S_OK while none.
  HRESULT lostEntity = S_OK;
  HostModel* hostModel = nullptr;
  // Nothing was sent until a body step says otherwise.
  std::int32_t noBody = 1;
  BstrHolder layerName;
  BstrHolder curveFeatureName;
  ComPtr<HostProperty> oldNameProperty;
  std::int32_t contourCount = 0;
  std::uint8_t splitDisjoint = 0;
  std::uint8_t decomposeFailed = 0;
  std::int32_t geometryMode = 0;
  std::int32_t evaluatorTessellation = 0;
  std::map<std::int32_t, std::map<std::int32_t, Point3>> vertexGroups;
  // Per shell: one entry per (surface, outer contour), in the order found.
  std::map<std::int32_t, std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>>> shellEdgeIds;
  std::map<std::int32_t, std::vector<std::pair<std::int32_t, ProContour>>> shellContours;
  std::unordered_set<std::int32_t> contourEdgeIds;
  std::vector<std::int32_t> shellEdgeIdScratch;
  std::int32_t updateFound = 0;
  std::int32_t updateChanged = 0;
  // The upper-cased name of the entry being applied (narrow text).
  std::string updateName;
  double updateValue = 0;
  // Memory of the look-up maps below that Reset empties.
  LookupMemory lookupMemory;
  // Host id -> item id of every entity sent; looked up, never walked.
  std::pmr::unordered_map<std::int32_t, std::int32_t> referenceNumbers{&lookupMemory};
  std::map<std::int32_t, std::int32_t> curveNumbers;
  // Reference key -> host id, or the number a previous transfer stored for
  // it; looked up, never walked.
  std::pmr::unordered_map<std::u16string, std::int32_t> referenceMap{&lookupMemory};
  // The bytes of the reference being sent, kept for the next one's room.
  std::vector<BYTE> referenceBytes;
  std::map<std::int32_t, std::int32_t> selectionPassEdges;
  std::int32_t curveCounters[4]{};
  std::int32_t faceCounter = 0;
  std::int32_t edgeCounter = 0;
  std::vector<ProContour> outerContours;
  std::vector<ProContour> innerContours;
  std::vector<FaceLoop> faceLoops;
  BstrHolder faceEdgeKey;
  std::uint8_t contourIsOuter = 0;
  ProContour currentContour = nullptr;
  std::map<std::int32_t, std::vector<std::int32_t>> facePieces;
  HostGeometryBuilder* builder = nullptr;
  ComPtr<HostEntity> bodyEntity;
  ComPtr<HostEntity> bodyItem;
  ComPtr<HostEntity> faceEntity;
  ComPtr<HostEntity> loopItem;
  ComPtr<HostEntity> edgeEntity;
  ComPtr<HostEntity> vertexEntity;
  HostEntityMap hostFaces{&lookupMemory};
  HostEntityMap hostEdges{&lookupMemory};
  // Pending named selections of the part by host entity id, ascending as
  // unsigned numbers; the names of one id in the order they came.
  std::multimap<std::uint32_t, BstrHolder> namedSelections;
  const KeyFilter* itemNameFilter = nullptr;
  const KeyFilter* layerFilter = nullptr;
  std::int32_t itemNameSelections = 0;
  std::int32_t layerSelections = 0;
  std::int32_t analysis2D = 0;
  std::int32_t isAssembly = 0;
  std::int32_t currentSurfaceId = 0;
  ProSurface currentSurface = nullptr;
  std::int32_t currentSurfaceType = -3;
  ProSurfaceshapedata surfaceShape{};
  std::unordered_set<std::int32_t> excludedIds;
  std::int32_t inPlaneFound = 0;
  std::int32_t currentEdgeId = 0;
  std::int32_t currentCurveId = 0;
  ProEdge currentEdge = nullptr;
  ProCurve currentCurve = nullptr;
  std::int32_t currentEdgeType = -1;
  double surfaceCount = 0;
  double surfacesDone = 0;
  double quiltSurfaceCount = 0;
  double curveCount = 0;
  CQXPlugInObject* plugIn = nullptr;
  std::int32_t vertexKeyBase = kVertexKeyBase;
  std::pmr::unordered_map<EdgeEnd, ComPtr<HostEntity>> vertexMap{&lookupMemory};
  std::map<Point3, ComPtr<HostEntity>> curveVertexMap;
  std::vector<EdgeEnd> pendingVertexKeys;
  std::uint32_t stampDate = kCurrentStampDate;
  std::uint32_t stampVersion = kInitialStampVersion;
  std::uint8_t loopMode = 0;
  // 2-D transfer: how far from z = 0 a quilt surface may lie, none when the
  // part's outline is unknown; and for a component its placement in the
  // root, whose plane z = 0 is the one that counts (null for a part read by
  // itself and for the assembly's own bodies).
  std::optional<double> xyPlaneTolerance;
  ComPtr<HostMatrix4> xyPlanePlacement;

 private:
  // The old naming scheme: the joined key and the "OldPartName:" property.
  void MakeOldNameProperty(std::u16string_view oldName);

  // An entity's key in the scheme in force: the new scheme's key, or the old
  // scheme's joined key with its prefix part.
  struct EntityKey {
    std::u16string key;
    std::u16string prefix;
  };
  bool OldScheme() const { return static_cast<bool>(oldNameProperty); }
  // new: instancePath + id + suffix; old: "Ref:" + shortName + id + "@#$%=" +
  // instancePath + id + oldSuffix, prefix shortName + id.
  EntityKey KeyOf(std::u16string_view id, std::u16string_view suffix, std::u16string_view oldSuffix) const;
  // Gives the entity its reference bytes and enters its key; the HRESULT of
  // making the bytes.
  HRESULT SendReference(HostEntity* entity, std::int32_t hostId, EntityKey key);
  // The host id of an entity, 0 when it has none.
  static std::int32_t HostIdOf(HostEntity* entity);
  // The id of the model's own item, 0 when it can't be had.
  std::int32_t ModelItemId(ProMdl of) const;
  // A solid or sheet body, with its key or else the fallback bytes.
  HRESULT CreateBody(LONG kind, HostGeometryBuilder* target, ProMdl bodyModel, EntityKey key,
                     std::string_view fallback, HostEntity** body);
  // Faces, edges and curves: the maps and named selections of a new entity.
  void EnterEntity(HostEntity* entity, std::int32_t itemId, std::int32_t itemType, EntityKey key,
                   HostEntityMap& byItem);

  // Steps of the body walk.
  void Report(unsigned int phase) const;
  // Ends a failed step: the per-body state reset, progress 100, E_ABORT on a
  // cancel, else the failure.
  HRESULT FailStep(HRESULT failure);
  // A failed visit: "no data" (E_UNEXPECTED) for bad inputs, else E_FAIL.
  HRESULT FailVisit(ProError status);
  // A part without the kind asked for: S_FALSE.
  HRESULT SkipPart();
  // Notes a failure that left an entity of the part unsent, half-made,
  // unlinked or without its key (the first one is kept in lostEntity); true
  // when hr succeeded. Got does the same for a TOOLKIT status the sending
  // needs.
  bool Sent(HRESULT hr);
  bool Got(ProError status) { return Sent(status == PRO_TK_NO_ERROR ? S_OK : E_FAIL); }
  // The same for a visit, which finds nothing to visit with -4.
  bool Visited(ProError status) { return Got(status == PRO_TK_E_NOT_FOUND ? PRO_TK_NO_ERROR : status); }
  // What a visit action answers after its item: -3 on a cancel, -1 once an
  // entity was lost (the visit ends there), else 0.
  ProError VisitResult() const;
  // Ends a body step that lost an entity: the host cannot take back what it
  // was given, so the part fails as a whole.
  HRESULT FailLost();
  int CountBuiltBodies(HostGeometryBuilder* target);
  HRESULT OpenBody(std::u16string_view suffix, ComPtr<HostEntity>& body);
  void CloseBody();
  ProError FilterInactive(int id, int itemType) const;
  // The placement and tolerance of the 2-D test; a failure when a
  // component's placement can't be had.
  HRESULT PreparePlaneTest();
  bool SurfaceLiesInXYPlane(ProSurface surface);

  // Steps of the face walk.
  std::u16string ContourKey(ProContour contour);
  ProError CollectContours(ProSurface surface);
  std::vector<ProContour> InnerCandidates() const;
  // Every contour in loop order; count is how many there are.
  ProError OrderFaceContours(ProSurface surface, int& count);
  ProError TransferLoops(int count);
  HRESULT MakeFace(ProSurface surface, std::u16string_view key, ComPtr<HostEntity>& holder);
  // Loops and links are made outside a selection pass in the B-rep and per-surface facet modes.
  bool MakesLinks() const;
  HRESULT CloseFace(LONG relation);

  // Steps of the facet and datum-curve transfers.
  HRESULT StartFacetedBody(HostGeometryBuilder* target);
  void LinkFacetedFace(HostEntity* face);
  HRESULT EndFacetedBody(int bodyKinds);
  void ReportSurfaceDone();
  bool IsSendableCurve(ProGeomitem* item, ProCurve& curve, int& id, int& type);
  std::u16string CurveBodyName(std::int32_t id) const;

  // Steps of the edge walk: one end's vertex, made or found, placed and
  // attached; true when the face was marked.
  bool SendEdgeEnd(ProEdge edge, int edgeId, int code, bool markedAtStart);
  void MarkProblematicFace();
};
