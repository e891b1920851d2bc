// Running numbers of the facet modes: there the host gets no reference keys,
// and faces and datum curves are known to the named selections by these
// numbers instead of host ids.
#include <cstdint>

#include "creo/Toolkit.h"
#include "transfer/PartDataCollector.h"

namespace {

constexpr int kVertexClass = 1;
constexpr int kCurveClass = 2;
constexpr int kFaceClass = 4;
constexpr int kBodyClass = 8;

// The counter's next number; the counters wrap as unsigned values do.
std::int32_t TakeNext(std::int32_t& counter) {
  const std::int32_t number = counter;
  counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1u);
  return number;
}

}  // namespace

int PartDataCollector::RegisterEntityId(std::int32_t id, int entityClass) {
  int counter = 0;
  int itemType = 0;
  switch (entityClass) {
    case kVertexClass:
      counter = 0;
      break;
    // Only datum curves are numbered in this class, so their names are
    // looked up as curves.
    case kCurveClass:
      counter = 1;
      itemType = PRO_ITEM_CURVE;
      break;
    case kFaceClass:
      counter = 2;
      itemType = PRO_ITEM_SURFACE;
      break;
    case kBodyClass:
      TakeNext(curveCounters[3]);
      return 0;
    default:
      return 0;
  }
  if (curveNumbers.count(id)) return 0;
  const std::int32_t number = TakeNext(curveCounters[counter]);
  curveNumbers[id] = number;
  if (itemType) AssignNamedSelections(static_cast<std::uint32_t>(number), id, itemType);
  return 0;
}
