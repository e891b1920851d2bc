// The transfer context: one record holding everything the walk of one part
// (or of the assembly itself) into the host needs. The plug-in object owns
// one; each part begins with SetupPart, and the geometry walks, the record
// creators, the named selections, the refresh write-back and the evaluator
// all work on this one record. Operations defined by the walks are declared
// here with the fields they use.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "creo/Toolkit.h"
#include "host/HostEntity.h"
#include "host/HostGeometryBuilder.h"
#include "host/HostModel.h"
#include "host/HostPart.h"
#include "host/HostProperty.h"
#include "platform/BstrHolder.h"
#include "platform/ComPtr.h"
#include "transfer/Point3.h"

class CQXPlugInObject;
class KeyFilter;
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
  std::map<ProContour, std::vector<ProContour>> CopyVertexGroups() const { return faceLoops; }
  ProContour GetCurrentContour() const { return currentContour; }
  ProCurve GetCurrentCurve() const { return currentCurve; }
  ProEdge GetCurrentEdge() const { return currentEdge; }
  int GetContourCount() const { return contourCount; }
  ProSurface GetSurfaceHandle() const { return currentSurface; }
  std::map<std::int32_t, std::map<std::int32_t, Point3>> CopyContourMap() const { return vertexGroups; }

  // The part's geometry into the builder: B-rep (geometry mode 0), facets per
  // surface (1) or facets of the whole part (2). E_ABORT on a cancel, a
  // failing HRESULT on failure, S_FALSE when the part is skipped; each sets
  // noBody.
  HRESULT TransferPartBodies(HostGeometryBuilder* target, int bodyKinds, int mixedBodyChoice);
  HRESULT TransferFacetedSurfaces(HostGeometryBuilder* target, int bodyKinds, int mixedBodyChoice, int flag);
  HRESULT TransferFacetedPart(HostGeometryBuilder* target, int bodyKinds, int mixedBodyChoice, int flag);
  // Refresh: writes the stream's values into the model; *changed becomes 1
  // when a value changed.
  HRESULT ApplyParameterUpdate(BSTR name, IStream* stream, int* changed);
  // Refresh: reads the stored part record (fingerprint and transform when present).
  HRESULT ReadPartRecord(IStream* stream, BSTR* fingerprint, double transform[16]);
  // Named selections of layers and item names.
  int CollectLayers();
  HRESULT WriteNamedSelections(HostPart* part);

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
  std::map<std::int32_t, std::map<std::int32_t, std::vector<std::int32_t>>> shellEdgeIds;
  std::map<std::int32_t, std::map<std::int32_t, ProContour>> shellContours;
  std::unordered_set<std::int32_t> contourEdgeIds;
  std::vector<std::int32_t> shellEdgeIdScratch;
  std::int32_t updateFound = 0;
  std::int32_t updateChanged = 0;
  char updateName[264]{};
  double updateValue = 0;
  std::map<std::int32_t, std::int32_t> referenceNumbers;
  std::map<std::int32_t, std::int32_t> curveNumbers;
  std::map<std::u16string, std::int32_t> referenceMap;
  std::map<std::int32_t, std::int32_t> selectionPassEdges;
  std::int32_t curveCounters[4]{};
  std::int32_t faceCounter = 0;
  std::int32_t edgeCounter = 0;
  std::vector<ProContour> outerContours;
  std::vector<ProContour> innerContours;
  std::map<ProContour, std::vector<ProContour>> faceLoops;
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
  std::map<std::int32_t, ComPtr<HostEntity>> hostFaces;
  std::map<std::int32_t, ComPtr<HostEntity>> hostEdges;
  std::multimap<std::int32_t, BstrHolder> namedSelections;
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
  std::map<std::u16string, ComPtr<HostEntity>> vertexMap;
  std::map<Point3, ComPtr<HostEntity>> curveVertexMap;
  std::vector<std::u16string> pendingVertexKeys;
  std::uint32_t stampDate = kCurrentStampDate;
  std::uint32_t stampVersion = kInitialStampVersion;
  std::uint8_t loopMode = 0;

 private:
  // The old naming scheme: the joined key and the "OldPartName:" property.
  void MakeOldNameProperty(std::u16string_view oldName);
};
