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
#include <vector>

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

// The entry of a component: its model's name, then the component ids of its
// path from the root in brackets, separated by ",": bolt[5,12].
std::u16string MakeComponentEntry(std::u16string_view modelName, const std::vector<int>& ids);

// The path part of an entry: from its first "[" to its end (no check that it
// ends with "]"); empty when it has no "[".
std::u16string ComponentPathPart(std::u16string_view entry);

// The name of a component's host part: the path part, "@#$%=", then the
// whole entry ([5,12]@#$%=bolt[5,12]).
std::u16string ComponentKey(std::u16string_view entry);

// The path part of the ComponentQueue's first entry; the whole entry when it
// is the placeholder; empty for an empty queue.
std::u16string QueueHeadComponentPath();
