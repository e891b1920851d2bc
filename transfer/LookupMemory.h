// The memory of a body's look-up maps (host entities by item id, vertices by
// edge end, reference numbers and keys). Their nodes come from one arena, close
// together instead of spread over the heap among the host's records, and all
// go back at once when the body is done; a node a map lets go of before then
// is not used again. Under AddressSanitizer such a node is poisoned, so a use
// after its map let it go is caught, as is a use after the arena went back.
#pragma once

#include <sanitizer/asan_interface.h>

#include <cstddef>
#include <memory_resource>

class LookupMemory final : public std::pmr::memory_resource {
 public:
  // Gives every block back; only once every map has let go of its nodes and
  // buckets.
  void Release() { arena.release(); }

 private:
  void* do_allocate(std::size_t bytes, std::size_t alignment) override {
    void* node = arena.allocate(bytes, alignment);
    // A node may share its first or last 8 bytes with one let go before.
    ASAN_UNPOISON_MEMORY_REGION(node, bytes);
    return node;
  }
  void do_deallocate(void* node, std::size_t bytes, std::size_t) override { ASAN_POISON_MEMORY_REGION(node, bytes); }
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  std::pmr::monotonic_buffer_resource arena;
};

// Empties a look-up map in time proportional to what it holds, giving back
// its buckets as well as its nodes: clear() would zero every bucket, as many
// as the map ever needed (a quilt's vertex map after a large solid's).
template <class Map>
void EmptyLookupMap(Map& map) {
  map = Map(map.get_allocator().resource());
}
