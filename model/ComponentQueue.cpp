#include "model/ComponentQueue.h"

NameQueue& ComponentQueue() {
  static NameQueue queue;
  return queue;
}

NameQueue& UpdateQueue() {
  static NameQueue queue;
  return queue;
}

void ClearNameQueues() {
  ComponentQueue().Clear();
  UpdateQueue().Clear();
}

std::u16string ComponentPathPart(std::u16string_view entry) {
  const std::size_t open = entry.find(u'[');
  return open == std::u16string_view::npos ? std::u16string() : std::u16string(entry.substr(open));
}

std::u16string QueueHeadComponentPath() {
  const std::u16string head = ComponentQueue().Front();
  if (head == kPlaceholderEntry) return head;
  return ComponentPathPart(head);
}
