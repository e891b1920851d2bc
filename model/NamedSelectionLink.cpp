// The one named-selection link of the CAD session: made by the first
// named-selection command, reused by every later one, let go at the end of
// the application.
#include "model/CPENSHelper2.h"

#include <utility>

namespace {

// Holds one reference while set.
CPENSHelper2* g_pNamedSelectionLink = nullptr;

}  // namespace

CPENSHelper2* NamedSelectionLink() { return g_pNamedSelectionLink; }

void OpenNamedSelectionManager() {
  if (!g_pNamedSelectionLink) {
    ComPtr<CPENSHelper2> made = platform::MakeComObject<CPENSHelper2>();
    if (!made || FAILED(made->FinalConstruct())) return;
    g_pNamedSelectionLink = made.Detach();
  }
  const ComPtr<CPENSHelper2> link(g_pNamedSelectionLink);
  link->ReloadStoredSelections(0);
  // Subscribed exactly once, however often the command runs.
  ComPtr<IPENSHelper2> helper;
  if (SUCCEEDED(link->QueryInterface(IID_IPENSHelper2, helper.PutVoid()))) {
    helper->Unadvise();
    helper->Advise();
  }
  if (NamedSelectionManager* manager = link->Manager()) manager->Show(0);
}

void ReleaseNamedSelectionHelper() {
  // Callbacks that still arrive find no link.
  CPENSHelper2* link = std::exchange(g_pNamedSelectionLink, nullptr);
  if (!link) return;
  // Unsubscribed and nothing highlighted before anything is let go: the
  // manager then holds no reference to the link.
  link->OnClose();
  UnsetAutoCloseNotifications();
  if (NamedSelectionManager* manager = link->Manager()) manager->Close();
  link->Release();
}
