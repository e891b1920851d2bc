// The contours of one surface: outer and inner, which outer contour holds
// which inner ones, and the edge-id keys that name outer contours.
#include <map>
#include <unordered_map>

#include "plugin/CQXPlugInObject.h"
#include "transfer/BrepVisitActions.h"
#include "transfer/IdStrings.h"
#include "transfer/PartDataCollector.h"

namespace {

// A failed traversal read yields 0 instead of an error status.
int TraversalOf(ProContour contour) {
  int traversal = 0;
  return ProContourTraversalGet(contour, &traversal) == PRO_TK_NO_ERROR ? traversal : 0;
}

}  // namespace

// A contour visit action that puts each contour in the outer or the inner list. When disjoint
// bodies are being split and contourCount is not 1, every contour goes to the outer list, inner
// ones too. Otherwise, or with no plug-in, inner contours are kept apart. contourCount is read as
// CountExternalContour left it, so that count must run first.
ProError PartDataCollector::ClassifyContour(ProContour contour, ProError) {
  const bool splitting = plugIn && plugIn->GetSplitDisjointBodies() != 0 && contourCount != 1;
  if (!splitting && TraversalOf(contour) == PRO_CONTOUR_INNER) {
    innerContours.push_back(contour);
  } else {
    outerContours.push_back(contour);
  }
  return PRO_TK_NO_ERROR;
}

// This only adds to contourCount and never resets it.
ProError PartDataCollector::CountExternalContour(ProContour contour, ProError) {
  if (TraversalOf(contour) == PRO_CONTOUR_OUTER) ++contourCount;
  return PRO_TK_NO_ERROR;
}

// Rebuilds outerContours as the face's whole contour sequence, leaving innerContours as it was. It
// always returns 0.
int PartDataCollector::FindContainingContours() {
  // Each outer contour is followed by the inner ones it holds, the last
  // visited first; an inner contour whose container is not found still
  // belongs to the face and comes last.
  std::unordered_map<ProContour, std::vector<ProContour>> held;
  std::vector<ProContour> unplaced;
  // Every outer contour gets an entry first, so find matches only containers from this list. An
  // inner contour whose container is found but not listed goes to unplaced.
  for (ProContour outer : outerContours) held.try_emplace(outer);
  for (ProContour inner : innerContours) {
    ProContour container = nullptr;
    const bool found = ProContainingContourFind(model, inner, &container) == PRO_TK_NO_ERROR && container;
    auto holder = found ? held.find(container) : held.end();
    if (holder != held.end()) {
      holder->second.push_back(inner);
    } else {
      unplaced.push_back(inner);
    }
  }
  std::vector<ProContour> ordered;
  ordered.reserve(outerContours.size() + innerContours.size());
  for (ProContour outer : outerContours) {
    ordered.push_back(outer);
    const std::vector<ProContour>& inner = held[outer];
    ordered.insert(ordered.end(), inner.rbegin(), inner.rend());
  }
  ordered.insert(ordered.end(), unplaced.begin(), unplaced.end());
  outerContours = std::move(ordered);
  return 0;
}

// Sets contourIsOuter and, only for an outer contour, visits its edges on currentSurface, so
// currentSurface must be the contour's own surface. An inner contour, or one whose traversal can't
// be read, leaves faceEdgeKey untouched.
ProError PartDataCollector::VisitLoopEdgeIds(ProContour contour) {
  int traversal = 0;
  contourIsOuter = ProContourTraversalGet(contour, &traversal) == PRO_TK_NO_ERROR && traversal == PRO_CONTOUR_OUTER;
  if (!contourIsOuter) return PRO_TK_NO_ERROR;
  return ProContourEdgeVisit(currentSurface, contour, EdgeIdKeyVisitAction, nullptr, this);
}

ProError PartDataCollector::AppendEdgeId(ProEdge edge, ProError) {
  int id = 0;
  // An edge whose id can't be read adds nothing. Ids are appended in the edge visit's order, so
  // the key depends on that order.
  if (ProEdgeIdGet(edge, &id) == PRO_TK_NO_ERROR) faceEdgeKey.Append(IdToString(id));
  return PRO_TK_NO_ERROR;
}

// faceEdgeKey is emptied first so that keys of successive contours don't run together. An inner
// contour therefore gets the empty key.
std::u16string PartDataCollector::ContourKey(ProContour contour) {
  faceEdgeKey.Empty();
  VisitLoopEdgeIds(contour);
  return faceEdgeKey.ToU16String();
}

// All three lists are cleared so that contours of an earlier surface don't mix into this one.
ProError PartDataCollector::CollectContours(ProSurface surface) {
  outerContours.clear();
  innerContours.clear();
  faceLoops.clear();
  return ProSurfaceContourVisit(surface, ContourClassifyVisitAction, nullptr, this);
}

std::vector<ProContour> PartDataCollector::InnerCandidates() const {
  // The classing may have put inner contours in either list.
  std::vector<ProContour> candidates;
  for (const auto* list : {&outerContours, &innerContours})
    for (ProContour contour : *list)
      if (TraversalOf(contour) == PRO_CONTOUR_INNER) candidates.push_back(contour);
  return candidates;
}

// Pairs each outer contour with the inner contours whose container is that same handle. Inner
// contours with no matching container, and listed contours that are not outer, get no loop. The
// key of each loop stays empty.
ProError PartDataCollector::CollectFaceContours(ProSurface surface) {
  if (const ProError status = CollectContours(surface)) return status;
  std::unordered_map<ProContour, std::vector<ProContour>> held;
  for (ProContour inner : InnerCandidates()) {
    ProContour container = nullptr;
    if (ProContainingContourFind(model, inner, &container) == PRO_TK_NO_ERROR && container)
      held[container].push_back(inner);
  }
  for (ProContour outer : outerContours) {
    if (TraversalOf(outer) != PRO_CONTOUR_OUTER) continue;
    auto inner = held.find(outer);
    faceLoops.push_back({outer, inner != held.end() ? inner->second : std::vector<ProContour>{}, {}});
  }
  return PRO_TK_NO_ERROR;
}

ProError PartDataCollector::CollectFaceLoops(ProSurface surface) {
  // Containment by edge-id key: the contour handed in by the shell
  // decomposition and the one the contour visit gives need not be the same
  // handle.
  if (const ProError status = CollectContours(surface)) return status;
  std::unordered_map<ProContour, std::u16string> keys;
  // Keys are kept per handle because each ContourKey runs a full edge visit. A contour asked for
  // both as a container and as an outer contour is visited once.
  auto keyOf = [&](ProContour contour) -> const std::u16string& {
    auto known = keys.find(contour);
    if (known == keys.end()) known = keys.emplace(contour, ContourKey(contour)).first;
    return known->second;
  };
  // Matching is by key, so a container that is not outer keys as empty. Its inner contours then
  // join any outer contour whose key is also empty.
  std::map<std::u16string, std::vector<ProContour>> held;
  for (ProContour inner : InnerCandidates()) {
    ProContour container = nullptr;
    if (ProContainingContourFind(model, inner, &container) == PRO_TK_NO_ERROR && container)
      held[keyOf(container)].push_back(inner);
  }
  for (ProContour outer : outerContours) {
    if (TraversalOf(outer) != PRO_CONTOUR_OUTER) continue;
    const std::u16string& key = keyOf(outer);
    auto inner = held.find(key);
    faceLoops.push_back({outer, inner != held.end() ? inner->second : std::vector<ProContour>{}, key});
  }
  // keyOf's last call left faceEdgeKey filled, so it is emptied for its next user.
  faceEdgeKey.Empty();
  return PRO_TK_NO_ERROR;
}
