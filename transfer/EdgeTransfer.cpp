// One edge of a loop: made once as a host edge with a shared host vertex at
// each end, then put into the current face's loop with its direction there.
#include "plugin/CQXPlugInObject.h"
#include "transfer/BuilderCodes.h"
#include "transfer/IdStrings.h"
#include "transfer/PartDataCollector.h"
#include "transfer/VertexEnds.h"
#include "transfer/VertexRule.h"

namespace {

constexpr std::u16string_view kProblematicFace = u"ProblematicFace";

Point3 EndPoint(ProEdge edge, int code) {
  ProVector xyz{0, 0, 0};
  ProEdgeXyzdataEval(edge, code == kEdgeStart ? 0.0 : 1.0, xyz, nullptr, nullptr);
  return {xyz[0], xyz[1], xyz[2]};
}

// 0 for an edge's start, 1 for its end: the end of a vertex's key number.
int EndFlagOf(int code) { return code == kEdgeStart ? 0 : 1; }

}  // namespace

ProError PartDataCollector::TransferEdge(ProEdge edge, ProError) {
  currentEdge = edge;
  if (!Got(ProEdgeIdGet(edge, &currentEdgeId))) currentEdgeId = 0;
  if (!Got(ProEdgeTypeGet(edge, &currentEdgeType))) currentEdgeType = -1;
  edgeEntity = FindHostEdge(currentEdgeId);

  if (!edgeEntity) {
    if (loopMode == 1) {
      // A selection pass numbers each edge once and makes nothing.
      if (selectionPassEdges.try_emplace(currentEdgeId, 0).second) {
        ComPtr<HostEntity> none;
        CreateEdgeRecord(builder, edge, none.Put());
      }
      return PRO_TK_NO_ERROR;
    }
    ComPtr<HostEntity> made;
    if (FAILED(CreateEdgeRecord(builder, edge, made.Put())) || !made) return PRO_TK_BAD_INPUTS;
    edgeEntity = made;
    const int edgeId = currentEdgeId;
    const bool marked = SendEdgeEnd(edge, edgeId, kEdgeStart, false);
    SendEdgeEnd(edge, edgeId, kEdgeEnd, marked);
  }

  if (MakesLinks()) {
    int direction = 1;
    Got(ProEdgeDirGet(edge, currentSurface, &direction));
    ComPtr<HostEntity> link;
    Sent(builder->FinishEntity(faceEntity.Get(), edgeEntity.Get(), loopItem.Get(), direction == -1 ? 1 : 0,
                               builder_code::kPlainLink, link.Put(), builder_code::kBuilderFlag));
  }
  return PRO_TK_NO_ERROR;
}

bool PartDataCollector::SendEdgeEnd(ProEdge edge, int edgeId, int code, bool markedAtStart) {
  const bool splitting = plugIn && plugIn->GetSplitDisjointBodies() != 0;
  // Most ends meet at a vertex an earlier edge made: the ends that meet
  // there are read only for a new vertex, or to tell whether they agree.
  vertexEntity = KnownVertex(edgeId, code);
  const VertexEnds listed = !vertexEntity || splitting ? ReadVertexEnds(edge, code) : VertexEnds{};
  if (!vertexEntity) CollectEdgeVertices(listed);

  // The position, and whether the ends there agree, are needed only for a
  // new vertex or for the mark of a face whose edge ends don't meet.
  VertexPlacement placement;
  int keyEdge = edgeId;
  int keyFlag = EndFlagOf(code);
  bool agree = true;
  if (!vertexEntity || splitting) {
    if (listed.read) {
      std::vector<Point3> points;
      points.reserve(listed.ends.size());
      int largest = 0;
      for (const VertexEnds::End& at : listed.ends) {
        points.push_back(EndPoint(at.edge, at.code));
        if (at.id > 0 && at.id > largest) {
          largest = at.id;
          keyEdge = at.id;
          keyFlag = EndFlagOf(at.code);
        }
      }
      placement = PlaceVertex(points);
      agree = placement.coinciding >= 2;
    } else {
      // Nothing listed: the edge's own end, under its own key.
      placement.position = EndPoint(edge, code);
    }
  }

  const bool mark = splitting && !agree && !(code == kEdgeEnd && markedAtStart);
  if (mark && code == kEdgeStart) MarkProblematicFace();
  if (!vertexEntity) {
    ComPtr<HostEntity> made;
    if (Sent(CreateVertexRecord(keyEdge, builder, placement.position, keyFlag, 0, made.Put())) && made) {
      vertexEntity = made;
      for (const EdgeEnd key : pendingVertexKeys) vertexMap.try_emplace(key, made);
    }
    pendingVertexKeys.clear();
  }
  // The end vertex is not attached in the facet mode.
  const bool attach = code == kEdgeStart ? (geometryMode == 0 || geometryMode == 1) : geometryMode == 0;
  if (attach && vertexEntity) {
    ComPtr<HostEntity> link;
    Sent(builder->FinishEntity(edgeEntity.Get(), vertexEntity.Get(), nullptr, builder_code::kStartSense,
                               builder_code::kVertexLink, link.Put(), builder_code::kBuilderFlag));
  }
  if (mark && code == kEdgeEnd) MarkProblematicFace();
  return mark;
}

void PartDataCollector::MarkProblematicFace() {
  if (!faceEntity) return;
  const auto faceId = static_cast<std::uint32_t>(HostIdOf(faceEntity.Get()));
  if (namedSelections.count(faceId) != 0) return;
  namedSelections.emplace(faceId, BstrHolder(std::u16string(kProblematicFace) + IdToString(currentSurfaceId)));
}
