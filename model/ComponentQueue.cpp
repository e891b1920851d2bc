/*
 * Function-local statics give each of the two queues one instance for the process, made on first
 * use. The text helpers build component entries and split them into path parts and host part keys.
 */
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

std::u16string MakeComponentEntry(std::u16string_view modelName, const std::vector<int>& ids) {
  std::u16string entry(modelName);
  entry += u'[';
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i > 0) entry += u',';
    // std::to_string yields only ASCII digits and a minus sign, so widening each char to char16_t
    // keeps it unchanged: ids {5,12} become "5,12".
    for (char c : std::to_string(ids[i])) entry += static_cast<char16_t>(c);
  }
  entry += u']';
  return entry;
}

std::u16string ComponentKey(std::u16string_view entry) {
  std::u16string key = ComponentPathPart(entry);
  key += u"@#$%=";
  key += entry;
  return key;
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
