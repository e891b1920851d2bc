// The two process-wide queues of component entries that the passes of an
// assembly walk share: the count pass appends one entry per component to the
// ComponentQueue, and every later pass takes entries from the front in the
// same order. A cancel may empty both queues while a pass waits in a host
// call, so the first entry of an empty queue is the empty text and taking
// from an empty queue does nothing; no caller holds an entry across a call.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

class NameQueue {
 public:
  void Append(std::u16string entry) { entries_.push_back(std::move(entry)); }
  // A copy of the first entry; empty when the queue is empty.
  std::u16string Front() const { return entries_.empty() ? std::u16string() : entries_.front(); }
  // Takes the first entry out; nothing when the queue is empty.
  void TakeFront() {
    if (!entries_.empty()) entries_.pop_front();
  }
  void Clear() { entries_.clear(); }
  std::size_t Size() const { return entries_.size(); }
  bool IsEmpty() const { return entries_.empty(); }
  const std::deque<std::u16string>& Entries() const { return entries_; }

 private:
  std::deque<std::u16string> entries_;
};

// The entry that stands for a component without geometry of its own.
inline constexpr std::u16string_view kPlaceholderEntry = u"PEPIPlaceholder";

NameQueue& ComponentQueue();
NameQueue& UpdateQueue();

// Empties the ComponentQueue, then the UpdateQueue.
void ClearNameQueues();

// The path part of an entry: from its first "[" to its end (no check that it
// ends with "]"); empty when it has no "[".
std::u16string ComponentPathPart(std::u16string_view entry);

// The path part of the ComponentQueue's first entry; the whole entry when it
// is the placeholder; empty for an empty queue.
std::u16string QueueHeadComponentPath();
