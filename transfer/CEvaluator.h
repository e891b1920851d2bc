// The evaluator handed to the host with every face, edge and datum curve:
// the host calls it back for points, normals, projections, lengths and the
// surface's extent. It owns what it answers from (its item and the item's
// model, kept at Init), so it answers the same during the transfer and after
// the transfer context is gone. Its count is atomic and it offers the
// free-threaded marshaler, so in-process callers on any thread reach it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "creo/Handles.h"
#include "host/IABrEvaluator.h"
#include "platform/ComObject.h"
#include "platform/FreeThreadedMarshaler.h"
#include "transfer/Point3.h"
#include "transfer/TessMesh.h"

class PartDataCollector;

namespace evaluator_kind {
inline constexpr int kNone = 0;  // not initialised: every query is refused
inline constexpr int kSurface = 1;
inline constexpr int kEdge = 2;
inline constexpr int kCurve = 3;
}  // namespace evaluator_kind

class CEvaluator : public platform::ComObject<CEvaluator, IABrEvaluator> {
 public:
  CEvaluator() = default;
  ~CEvaluator() override;

  // Set-up by the records, before the evaluator reaches the host. item is
  // the surface, edge or curve of the kind; the owner gives its model.
  void Init(int kind, void* item, const PartDataCollector* owner);
  void SetTessellationAllowed(int allowed) { tessellationAllowed_ = allowed; }
  // The geometry mode of a faceted face: 2 refuses the surface queries.
  void SetSurfaceMode(int mode) { surfaceMode_ = mode; }

  int Kind() const { return kind_; }
  int TessellationAllowed() const { return tessellationAllowed_; }

  HRESULT Evaluate(const double* parameter, double* point) override;
  HRESULT EvaluateNormal(const double* uv, double* normal) override;
  HRESULT ProjectPoint(const double* point, double* parameter, double* projected) override;
  HRESULT EdgeLength(double t1, double t2, double* length) override;
  HRESULT SurfaceVectors(double* minCorner, double* maxCorner) override;
  HRESULT Tessellate(LONG* facetValueCount, LONG** facets, LONG* vertexCount, float** vertices,
                     float** normals) override;
  HRESULT Reserved() override;

  // Facets. A face made from a mesh keeps its own copy of it; the meshes of
  // the whole part are joined into one.
  void SetCachedMesh(const TessMesh& mesh);
  void SetMeshPieces(const TessMesh* pieces, int count);
  // Contour edge visit of a split face's facets: sets the matched flag when
  // an end of the edge lies within the tolerance of a candidate vertex.
  ProError MatchEdgeEndPoints(ProEdge edge, ProError status);

 protected:
  HRESULT QueryExtraInterface(REFIID riid, void** ppv) override;

 private:
  static constexpr int kFacetsOfWholePart = 2;

  ProSurface Surface() const { return static_cast<ProSurface>(item_); }
  ProEdge Edge() const { return static_cast<ProEdge>(item_); }
  ProCurve Curve() const { return static_cast<ProCurve>(item_); }
  // The surface queries of a face carried by the whole part's facets.
  bool RefusesSurfaceQueries() const { return kind_ == evaluator_kind::kSurface && surfaceMode_ == kFacetsOfWholePart; }

  int kind_ = evaluator_kind::kNone;
  void* item_ = nullptr;
  ProMdl model_ = nullptr;
  int surfaceMode_ = 0;
  int tessellationAllowed_ = 0;
  // Facets: the kept mesh, or the split face whose fresh facets are cut down
  // to its contour's vertex group.
  struct SplitFace {
    ProContour contour = nullptr;
    std::map<std::int32_t, std::map<std::int32_t, Point3>> groups;
  };
  void KeepSplitFace(const PartDataCollector* owner);
  HRESULT ComputedFacets(TessMesh& mesh);
  HRESULT ChooseGroup(const std::map<std::int32_t, Point3>*& chosen);
  TessMesh mesh_;
  bool meshKept_ = false;
  std::optional<SplitFace> split_;
  bool matched_ = false;
  double tolerance_ = 0;
  std::vector<std::pair<std::int32_t, Point3>> candidates_;

  platform::KeptMarshaler marshaler_;
};
