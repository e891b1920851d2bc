/*
 * Stands in for MessageBoxW. Each call appends its text, caption and type to one list under a
 * mutex and returns the preset answer, which tests set, read back and clear.
 */
#include "platform/MessageBox.h"

#include <mutex>

namespace {
std::mutex mutex;
std::vector<platform::RecordedMessageBox> boxes;
int answer = IDOK;

std::u16string OrEmpty(LPCWSTR text) { return text ? std::u16string(text) : std::u16string(); }
}  // namespace

// A null text or caption is recorded as empty, and the owner window is ignored.
int MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
  std::lock_guard lock(mutex);
  boxes.push_back({OrEmpty(text), OrEmpty(caption), type});
  return answer;
}

namespace platform {
std::vector<RecordedMessageBox> RecordedMessageBoxes() {
  std::lock_guard lock(mutex);
  return boxes;
}
void ClearRecordedMessageBoxes() {
  std::lock_guard lock(mutex);
  boxes.clear();
}
void SetMessageBoxAnswer(int button) {
  std::lock_guard lock(mutex);
  answer = button;
}
}  // namespace platform
