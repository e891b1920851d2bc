// A block of values from the COM task allocator that is freed when its
// scope ends: the record arrays handed to the host are built in one.
#pragma once

#include <cstddef>
#include <limits>
#include <utility>

#include "platform/TaskMemory.h"

template <class T>
class TaskArray {
 public:
  TaskArray() = default;
  ~TaskArray() { CoTaskMemFree(data_); }
  TaskArray(const TaskArray&) = delete;
  TaskArray& operator=(const TaskArray&) = delete;

  // A block of count values (uninitialised); false when it can't be had.
  bool Allocate(std::size_t count) {
    CoTaskMemFree(std::exchange(data_, nullptr));
    size_ = 0;
    if (count == 0 || count > std::numeric_limits<SIZE_T>::max() / sizeof(T)) return false;
    data_ = static_cast<T*>(CoTaskMemAlloc(count * sizeof(T)));
    if (data_) size_ = count;
    return data_ != nullptr;
  }
  // Hands the block to the caller, who frees it with CoTaskMemFree.
  T* Detach() {
    size_ = 0;
    return std::exchange(data_, nullptr);
  }

  T* Data() const { return data_; }
  std::size_t Size() const { return size_; }
  T& operator[](std::size_t i) const { return data_[i]; }

 private:
  T* data_ = nullptr;
  std::size_t size_ = 0;
};
