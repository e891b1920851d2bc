// The notifications of the CAD program after which the named-selection
// manager no longer shows the model or the window it was opened on: each
// closes the manager with a message. They reach the one link of the session;
// one that arrives when the link is gone does nothing.
#include "model/CPENSHelper2.h"
#include "model/GuardedCallback.h"
#include "plugin/CreoMessage.h"
#include "plugin/MessageKeys.h"

namespace {

// The notification types the link watches.
constexpr int kModelChange = 53;
constexpr int kModelChangeOther = 70;
constexpr int kWindowSwitch = 11;
constexpr int kNotify19 = 19;
constexpr int kNotify41 = 41;
constexpr int kWindowChange = 24;
constexpr int kWindowChangeOther = 26;

struct Registration {
  int type;
  ProNotificationFunction function;
};

// In the order they are set and removed.
const Registration kRegistrations[] = {
    {kModelChange, OnModelChangeAutoClose}, {kModelChangeOther, OnModelChangeAutoClose},
    {kWindowSwitch, OnNotifyAutoClose11},   {kNotify19, OnNotifyAutoClose19},
    {kNotify41, OnNotifyAutoClose41},       {kWindowChange, OnNotifyAutoClose24},
    {kWindowChangeOther, OnNotifyAutoClose26},
};

// The CAD program is answered "no error" whatever the link made of it.
ProError Forward(int notification, int modelType, const char16_t* modelName) noexcept {
  GuardCallback([&] {
    if (CPENSHelper2* found = NamedSelectionLink()) {
      const ComPtr<CPENSHelper2> link(found);
      link->AutoClose(notification, modelType, modelName);
    }
    return PRO_TK_NO_ERROR;
  });
  return PRO_TK_NO_ERROR;
}

}  // namespace

int SetAutoCloseNotifications() {
  bool all = true;
  for (const Registration& r : kRegistrations) all = ProNotificationSet(r.type, r.function) == PRO_TK_NO_ERROR && all;
  return all ? 1 : 0;
}

int UnsetAutoCloseNotifications() {
  bool all = true;
  for (const Registration& r : kRegistrations) all = ProNotificationUnset(r.type) == PRO_TK_NO_ERROR && all;
  return all ? 1 : 0;
}

ProError OnModelChangeAutoClose(ProMdl, int modelType, const char16_t* modelName) {
  return Forward(kModelChange, modelType, modelName);
}
ProError OnNotifyAutoClose11(ProMdl, int, const char16_t*) { return Forward(kWindowSwitch, 0, nullptr); }
ProError OnNotifyAutoClose19(ProMdl, int, const char16_t*) { return Forward(kNotify19, 0, nullptr); }
ProError OnNotifyAutoClose41(ProMdl, int, const char16_t*) { return Forward(kNotify41, 0, nullptr); }
ProError OnNotifyAutoClose24(ProMdl, int, const char16_t*) { return Forward(kWindowChange, 0, nullptr); }
ProError OnNotifyAutoClose26(ProMdl, int, const char16_t*) { return Forward(kWindowChangeOther, 0, nullptr); }

void CPENSHelper2::AutoClose(int notification, int modelType, const char16_t* modelName) {
  const auto closeManager = [this] {
    OnClose();
    if (m_spManager && m_spManager->Close() == S_OK) ShowCreoMessage(keys::kManagerAutoCloseMessage);
  };
  int window = 0;
  switch (notification) {
    case kModelChange: {
      // The model the notification names becomes the link's.
      ProMdl model = nullptr;
      if (modelName && ProMdlInit(modelName, modelType, &model) == PRO_TK_NO_ERROR) {
        SetCurrentModel(model);
        ReloadStoredSelections(1);
      } else {
        ReloadStoredSelections(0);
      }
      closeManager();
      ProWindowCurrentGet(&m_window);
      return;
    }
    case kWindowSwitch:
      closeManager();
      ProWindowCurrentGet(&m_window);
      // The window change that follows is this one's.
      m_skipWindowEvent = 1;
      return;
    case kNotify19:
    case kNotify41:
      closeManager();
      ProWindowCurrentGet(&m_window);
      return;
    case kWindowChange:
      if (m_skipWindowEvent == 1) {
        m_skipWindowEvent = 0;
        return;
      }
      [[fallthrough]];
    case kWindowChangeOther: {
      const bool known = ProWindowCurrentGet(&window) == PRO_TK_NO_ERROR;
      if (known && window == m_window) return;
      closeManager();
      if (known) m_window = window;
      return;
    }
    default:
      return;
  }
}
