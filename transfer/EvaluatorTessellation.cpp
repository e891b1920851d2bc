// The evaluator's facet query: from the mesh its face was made with, or
// computed for its surface on the spot, cut down to the face's own contour
// when the surface was split into one face per outer contour.
#include <algorithm>
#include <cmath>
#include <limits>

#include "creo/Toolkit.h"
#include "plugin/InterfaceGuard.h"
#include "transfer/CEvaluator.h"
#include "transfer/PartDataCollector.h"
#include "transfer/SurfaceTessellation.h"
#include "transfer/TaskArray.h"

namespace {

// The tolerance of a contour's box when the model's accuracy is unknown, as
// a share of the box's diagonal.
constexpr double kBoxShare = 0.0022;

ProError EvaluatorContourEdgeVisitAction(ProEdge edge, ProError status, void* data) noexcept {
  try {
    return static_cast<CEvaluator*>(data)->MatchEdgeEndPoints(edge, status);
  } catch (...) {
    return PRO_TK_GENERAL_ERROR;
  }
}

// Values too small for a normal float are sent as 0.
float ToFloat(double value) {
  return std::fabs(value) < static_cast<double>(std::numeric_limits<float>::min()) ? 0.0f
                                                                                     : static_cast<float>(value);
}

bool Within(const Point3& p, const double low[3], const double high[3]) {
  const double c[3] = {p.x, p.y, p.z};
  for (int k = 0; k < 3; ++k)
    if (c[k] < low[k] || c[k] > high[k]) return false;
  return true;
}

bool Near(const Point3& p, const ProVector at, double tolerance) {
  const double low[3] = {at[0] - tolerance, at[1] - tolerance, at[2] - tolerance};
  const double high[3] = {at[0] + tolerance, at[1] + tolerance, at[2] + tolerance};
  return Within(p, low, high);
}

// The vertices of the group that exist in the mesh, in ascending index
// order, and the triangles all of whose corners are among them, renumbered
// to those vertices.
TessMesh CutToGroup(const TessMesh& mesh, const std::map<std::int32_t, Point3>& group) {
  TessMesh cut;
  cut.surface = mesh.surface;
  std::vector<int> position(mesh.vertices.size(), -1);
  for (const auto& entry : group) {
    const int index = entry.first;
    if (index < 0 || index >= mesh.VertexCount()) continue;
    position[index] = cut.VertexCount();
    cut.vertices.push_back(mesh.vertices[index]);
    cut.normals.push_back(mesh.normals[index]);
  }
  for (const TessMesh::Triangle& t : mesh.triangles) {
    TessMesh::Triangle renumbered{};
    bool kept = true;
    for (int k = 0; k < 3 && kept; ++k) {
      kept = t[k] >= 0 && t[k] < mesh.VertexCount() && position[t[k]] >= 0;
      if (kept) renumbered[k] = position[t[k]];
    }
    if (kept) cut.triangles.push_back(renumbered);
  }
  return cut;
}

// The host's arrays: per triangle 3 and its corners in reverse order;
// positions and normals as floats.
HRESULT SendMesh(const TessMesh& mesh, LONG* facetValueCount, LONG** facets, LONG* vertexCount, float** vertices,
                 float** normals) {
  if (mesh.vertices.empty() || mesh.triangles.empty() || !mesh.IndicesValid()) return E_FAIL;
  TaskArray<LONG> facetBlock;
  TaskArray<float> vertexBlock, normalBlock;
  if (!facetBlock.Allocate(4 * mesh.triangles.size()) || !vertexBlock.Allocate(3 * mesh.vertices.size()) ||
      !normalBlock.Allocate(3 * mesh.vertices.size()))
    return E_FAIL;
  std::size_t at = 0;
  for (const TessMesh::Triangle& t : mesh.triangles) {
    facetBlock[at++] = 3;
    facetBlock[at++] = t[2];
    facetBlock[at++] = t[1];
    facetBlock[at++] = t[0];
  }
  for (std::size_t v = 0; v < mesh.vertices.size(); ++v)
    for (std::size_t k = 0; k < 3; ++k) {
      vertexBlock[3 * v + k] = ToFloat(mesh.vertices[v][k]);
      normalBlock[3 * v + k] = ToFloat(mesh.normals[v][k]);
    }
  *facetValueCount = static_cast<LONG>(facetBlock.Size());
  *vertexCount = mesh.VertexCount();
  *facets = facetBlock.Detach();
  *vertices = vertexBlock.Detach();
  *normals = normalBlock.Detach();
  return S_OK;
}

}  // namespace

void CEvaluator::SetCachedMesh(const TessMesh& mesh) {
  mesh_ = mesh;
  meshKept_ = true;
}

void CEvaluator::SetMeshPieces(const TessMesh* pieces, int count) {
  mesh_ = TessMesh{};
  // Room for all pieces first: joining them one by one then copies each once.
  std::size_t vertices = 0, triangles = 0;
  for (int i = 0; pieces && i < count; ++i) {
    vertices += pieces[i].vertices.size();
    triangles += pieces[i].triangles.size();
  }
  mesh_.vertices.reserve(vertices);
  mesh_.normals.reserve(vertices);
  mesh_.triangles.reserve(triangles);
  for (int i = 0; pieces && i < count; ++i) mesh_.Append(pieces[i]);
  meshKept_ = true;
}

// A piece of a split surface keeps what it needs to find its own facets
// later: its contour and the facet groups the face check found. A surface
// whose check failed (its groups don't match its outer contours) is sent
// whole, and so are its facets.
void CEvaluator::KeepSplitFace(const PartDataCollector* owner) {
  split_.reset();
  if (kind_ != evaluator_kind::kSurface || !owner || owner->contourCount <= 1 || !owner->splitDisjoint) return;
  if (owner->vertexGroups.size() != static_cast<std::size_t>(owner->contourCount)) return;
  split_ = SplitFace{owner->currentContour, owner->CopyContourMap()};
}

HRESULT CEvaluator::Tessellate(LONG* facetValueCount, LONG** facets, LONG* vertexCount, float** vertices,
                               float** normals) {
  if (facetValueCount) *facetValueCount = 0;
  if (facets) *facets = nullptr;
  if (vertexCount) *vertexCount = 0;
  if (vertices) *vertices = nullptr;
  if (normals) *normals = nullptr;
  if (!tessellationAllowed_) return E_NOTIMPL;
  if (!facetValueCount || !facets || !vertexCount || !vertices || !normals) return E_POINTER;
  return GuardInterfaceCall([&]() -> HRESULT {
    if (meshKept_) return SendMesh(mesh_, facetValueCount, facets, vertexCount, vertices, normals);
    TessMesh computed;
    if (const HRESULT hr = ComputedFacets(computed); FAILED(hr)) return hr;
    return SendMesh(computed, facetValueCount, facets, vertexCount, vertices, normals);
  });
}

HRESULT CEvaluator::ComputedFacets(TessMesh& mesh) {
  if (kind_ != evaluator_kind::kSurface || !Surface()) return E_FAIL;
  if (ReadSurfaceTessellation(Surface(), mesh) != SurfaceTessellation::kRead) return E_FAIL;
  if (!split_) return S_OK;
  const std::map<std::int32_t, Point3>* chosen = nullptr;
  if (const HRESULT hr = ChooseGroup(chosen); FAILED(hr)) return hr;
  mesh = CutToGroup(mesh, *chosen);
  return S_OK;
}

// The group of the face's contour: the one group inside the contour's box,
// or among several, the first holding a vertex at an end of one of the
// contour's edges.
HRESULT CEvaluator::ChooseGroup(const std::map<std::int32_t, Point3>*& chosen) {
  ProOutline box{};
  if (ProContourBoundbox3dCompute(Surface(), split_->contour, box) != PRO_TK_NO_ERROR) return E_FAIL;
  double accuracy = 0;
  if (model_ && ProSolidAccuracyGet(model_, &accuracy) == PRO_TK_NO_ERROR) {
    tolerance_ = accuracy;
  } else {
    tolerance_ = kBoxShare * std::hypot(box[1][0] - box[0][0], box[1][1] - box[0][1], box[1][2] - box[0][2]);
  }
  const double low[3] = {box[0][0] - tolerance_, box[0][1] - tolerance_, box[0][2] - tolerance_};
  const double high[3] = {box[1][0] + tolerance_, box[1][1] + tolerance_, box[1][2] + tolerance_};
  std::vector<const std::map<std::int32_t, Point3>*> inside;
  for (const auto& [key, group] : split_->groups)
    if (std::all_of(group.begin(), group.end(), [&](const auto& entry) { return Within(entry.second, low, high); }))
      inside.push_back(&group);
  if (inside.empty()) return E_FAIL;
  if (inside.size() == 1) {
    chosen = inside.front();
    return S_OK;
  }
  matched_ = false;
  for (const auto* group : inside) {
    candidates_.assign(group->begin(), group->end());
    ProContourEdgeVisit(Surface(), split_->contour, EvaluatorContourEdgeVisitAction, nullptr, this);
    if (matched_) {
      chosen = group;
      return S_OK;
    }
  }
  // No group touches the contour's edges: nothing of the surface is this face's.
  return E_FAIL;
}

ProError CEvaluator::MatchEdgeEndPoints(ProEdge edge, ProError) {
  ProVector start{}, end{};
  if (const ProError status = ProEdgeXyzdataEval(edge, 0.0, start, nullptr, nullptr)) return status;
  if (const ProError status = ProEdgeXyzdataEval(edge, 1.0, end, nullptr, nullptr)) return status;
  for (const auto& candidate : candidates_)
    if (Near(candidate.second, start, tolerance_) || Near(candidate.second, end, tolerance_)) {
      matched_ = true;
      return PRO_TK_NO_ERROR;
    }
  return PRO_TK_NO_ERROR;
}
