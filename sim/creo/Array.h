// The arrays the session hands to the module (ProArray): the elements follow
// a hidden header that keeps their count and how to destroy them. Every live
// array is registered, so that a pointer the session did not hand out is
// refused and tests can see what the module failed to free.
#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

namespace sim {

namespace detail {
using ArrayDestroy = void (*)(void* elements, int count);
// Raw storage for count elements of the given size after the header.
void* AllocateArray(int count, std::size_t elementSize, ArrayDestroy destroy);
}  // namespace detail

// A new array of count value-initialised elements (zeroed, for plain data
// such as ProName or ProVector).
template <class T>
T* MakeArray(int count) {
  static_assert(alignof(T) <= alignof(std::max_align_t));
  if constexpr (std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>) {
    void* raw = detail::AllocateArray(count, sizeof(T), [](void*, int) {});
    if (count > 0) std::memset(raw, 0, static_cast<std::size_t>(count) * sizeof(T));
    return static_cast<T*>(raw);
  } else {
    auto destroy = [](void* elements, int n) {
      T* typed = static_cast<T*>(elements);
      for (int i = 0; i < n; ++i) typed[i].~T();
    };
    T* elements = static_cast<T*>(detail::AllocateArray(count, sizeof(T), destroy));
    for (int i = 0; i < count; ++i) new (elements + i) T();
    return elements;
  }
}

// A new array holding copies of the items.
template <class T>
T* MakeArray(const std::vector<T>& items) {
  T* elements = MakeArray<T>(static_cast<int>(items.size()));
  for (std::size_t i = 0; i < items.size(); ++i) elements[i] = items[i];
  return elements;
}

// Whether the pointer is an array the session handed out and not yet freed.
bool IsLiveArray(const void* elements);
// The number of arrays handed out and not yet freed.
int LiveArrayCount();
// The element count of a live array (0 for anything else).
int ArrayCount(const void* elements);
// Frees a live array and its elements; false for anything else.
bool FreeArray(void* elements);

}  // namespace sim
