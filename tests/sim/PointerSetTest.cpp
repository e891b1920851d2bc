// The session's set of live object addresses: every address inserted and not
// erased is found, every other one is not, through growth and through
// erasures in the middle of probe runs.
#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <vector>

#include "sim/creo/PointerSet.h"

namespace {

TEST(PointerSet, FindsExactlyTheAddressesInsertedAndNotErased) {
  // Addresses close together, as objects allocated one after another are,
  // so that probe runs are long and wrap around the table.
  std::vector<char> objects(5000);
  sim::PointerSet set;
  std::set<const void*> expected;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    set.Insert(&objects[i]);
    expected.insert(&objects[i]);
  }
  set.Insert(&objects[7]);  // twice: still one entry
  for (std::size_t i = 0; i < objects.size(); i += 3) {
    set.Erase(&objects[i]);
    expected.erase(&objects[i]);
  }
  set.Erase(&objects[0]);  // already gone
  for (std::size_t i = 0; i < objects.size(); i += 7) set.Insert(&objects[i]), expected.insert(&objects[i]);
  for (std::size_t i = 0; i < objects.size(); ++i) {
    EXPECT_EQ(set.Contains(&objects[i]), expected.count(&objects[i]) != 0) << "object " << i;
  }
  EXPECT_FALSE(set.Contains(nullptr));
  for (std::size_t i = 0; i < objects.size(); ++i) set.Erase(&objects[i]);
  for (std::size_t i = 0; i < objects.size(); ++i) EXPECT_FALSE(set.Contains(&objects[i])) << "object " << i;
}

}  // namespace
