// A set of object addresses in one flat table (open addressing, linear
// probing, at most half full): a look-up reads one or two neighbouring
// entries instead of following a chain of nodes, however many objects the
// session holds.
#pragma once

#include <cstddef>
#include <vector>

namespace sim {

class PointerSet {
 public:
  void Insert(const void* object);
  void Erase(const void* object);
  bool Contains(const void* object) const;

 private:
  std::size_t HomeOf(const void* object) const;
  // The entry of the object, or the free entry where its probe ends.
  std::size_t Find(const void* object) const;
  void Grow();

  std::vector<const void*> entries_;  // null: free; size a power of two
  std::size_t count_ = 0;
};

}  // namespace sim
