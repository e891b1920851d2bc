// The running numbers of the facet modes: one number per id, from the
// counter of the entity's class; bodies are only counted.
#include <gtest/gtest.h>

#include <cstdint>

#include "transfer/PartDataCollector.h"

namespace {

TEST(EntityNumbering, EachIdIsNumberedOnceFromItsClassCounter) {
  PartDataCollector collector;
  // As a body transfer starts them.
  const std::int32_t first[4] = {1, 0x40000001, static_cast<std::int32_t>(0x80000001u),
                                 static_cast<std::int32_t>(0xC0000001u)};
  std::copy(first, first + 4, collector.curveCounters);
  EXPECT_EQ(collector.RegisterEntityId(55, 4), 0);
  EXPECT_EQ(collector.RegisterEntityId(55, 4), 0);
  EXPECT_EQ(collector.RegisterEntityId(56, 4), 0);
  collector.RegisterEntityId(55, 2);  // known already: no number of another class
  collector.RegisterEntityId(7, 2);
  collector.RegisterEntityId(9, 1);
  collector.RegisterEntityId(0, 8);
  collector.RegisterEntityId(0, 8);
  collector.RegisterEntityId(11, 3);  // no such class
  const std::map<std::int32_t, std::int32_t> expected = {
      {55, static_cast<std::int32_t>(0x80000001u)},
      {56, static_cast<std::int32_t>(0x80000002u)},
      {7, 0x40000001},
      {9, 1},
  };
  EXPECT_EQ(collector.curveNumbers, expected);
  EXPECT_EQ(collector.curveCounters[3], static_cast<std::int32_t>(0xC0000003u));
  // A counter at the top of its range goes on without overflow.
  collector.curveCounters[1] = 0x7FFFFFFF;
  collector.RegisterEntityId(8, 2);
  EXPECT_EQ(collector.curveNumbers[8], 0x7FFFFFFF);
  EXPECT_EQ(collector.curveCounters[1], static_cast<std::int32_t>(0x80000000u));
}

}  // namespace
