// The named-selection link: the one object of a CAD session that ties the
// host's named-selection manager to the model shown in the CAD program. It
// creates the manager and receives its events, keeps that model's stored
// selections (selection name -> stored value, in the format of
// StoredSelectionFormat.h), answers the list, highlight and close events,
// stores, renames, replaces and deletes selections for the editing events,
// and closes the manager when the CAD program's model or window changes.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "creo/Toolkit.h"
#include "host/HostModel.h"
#include "host/IPENSHelper2.h"
#include "host/NamedSelectionManager.h"
#include "model/StoredSelectionFormat.h"
#include "platform/BstrCompare.h"
#include "platform/BstrHolder.h"
#include "platform/ComObject.h"
#include "platform/ConnectionPoint.h"
#include "platform/EventSink.h"
#include "platform/FreeThreadedMarshaler.h"
#include "plugin/IOrvDispatchImpl.h"

class CPENSHelper2
    : public platform::ComObject<CPENSHelper2, IOrvDispatchImpl<IPENSHelper2>, IConnectionPointContainer> {
 public:
  using SelectionMap = std::multimap<std::u16string, std::u16string, platform::BstrLess>;
  // The count of a selection check that reports nothing about an empty buffer.
  static constexpr LONG kQuietCheck = -999;

  // Reads the current model's stored selections, watches the CAD program's
  // notifications, records the current window and makes the message service.
  CPENSHelper2();
  ~CPENSHelper2() override;
  // Creates the manager and opens it; a failure fails the link's creation.
  HRESULT FinalConstruct();
  void FinalRelease() {}

  // IPENSHelper2.
  HRESULT Advise() override;
  HRESULT Unadvise() override;
  // The plug-in's events, offered and never fired.
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

  // Shows the host's text of the key in the manager.
  void ReportError(std::u16string_view key);
  // Reads the stored selections of the link's model again, or first makes
  // the current model the link's (keepModel 0); the TOOLKIT's status.
  ProError ReloadStoredSelections(int keepModel);
  // A new model drops the selection kept for a create.
  void SetCurrentModel(ProMdl model);
  ProMdl GetCurrentModel() const { return m_model; }
  void ClearSelectionCount() { m_selectionCount = 0; }
  NamedSelectionManager* Manager() const { return m_spManager.Get(); }
  const SelectionMap& StoredSelections() const { return m_storedSelections; }
  bool IsAdvised() const { return m_sink.IsAdvised(); }
  // A notification of the CAD program that closes the manager: a change of
  // the model (the model's type and name given) or of the current window.
  void AutoClose(int notification, int modelType, const char16_t* modelName);

  // The manager's events, in their slot order. count: in, kQuietCheck asks
  // for a check without the empty-buffer report; out, the entries kept or 0.
  virtual HRESULT OnCheckSelection(LONG* count);
  virtual HRESULT OnCreate(BSTR name, SHORT flag);
  virtual HRESULT OnSelect(BSTR name);
  virtual HRESULT OnReplace(BSTR name);
  virtual HRESULT OnRename(BSTR oldName, BSTR newName);
  virtual HRESULT OnDelete(BSTR name);
  virtual HRESULT OnClearHighlight();
  virtual HRESULT OnClose();
  virtual HRESULT OnFillList();

  // Stores the selected item under the name in the link's model (always 1);
  // an item stored there already is stored once.
  int StoreSelectionItem(ProSelection selection, std::u16string_view name);
  // The name of a stored item's "KVNS" parameter; empty for a value that
  // cannot be read.
  std::u16string BuildSelectionParamName(std::u16string_view name, std::u16string_view value);
  // The component ids of a stored item's path by level, -1 where none was read.
  std::array<int, stored_selection::kMaxLevels> ReadComponentPath(std::u16string_view value, std::u16string_view name,
                                                                 std::int32_t counter);
  // Deletes a stored item's "KVAC" parameters, all or, when one cannot be
  // deleted, none (false, reported).
  bool DeleteComponentPath(std::u16string_view name, std::u16string_view value);
  // Moves a stored item's "KVAC" parameters to the new name: every level is
  // created under it before the old ones go; false, with nothing changed,
  // when a level cannot be created or an old one cannot be deleted.
  bool RenameComponentPath(std::u16string_view oldName, std::u16string_view value, std::u16string_view newName);
  // One parameter of the link's model: a stored item joins the map (0).
  ProError LoadStoredSelection(ProParameter* parameter, ProError status);

  // Storing a selected quilt: each of its surfaces and each edge of their contours.
  ProError StoreSurfaceItem(ProSurface surface, ProError status);
  ProError VisitSurfaceContourEdges(ProContour contour, ProError status);
  ProError StoreEdgeItem(ProEdge edge, ProError status);

 protected:
  HRESULT QueryExtraInterface(REFIID riid, void** ppv) override;

 private:
  // A stored item as the model holds it: its value and its component path.
  struct StoredItem {
    std::u16string value;
    std::vector<int> path;
  };

  // dispid 1: the count by reference, or by value (then only read).
  HRESULT CheckSelectionEvent(VARIANT* count);
  // The host key in the manager and the CAD program's message.
  void Report(std::u16string_view hostKey, const char* creoKey);
  void SetBusy(LONG busy);
  void GiveUpSelectionArray();
  void ClearHighlights();
  // Whether an entry of the selection buffer holds something storable.
  bool IsStorable(ProSelection selection);
  // Whether a selection was made in the link's model (or through its path).
  bool IsOfCurrentModel(ProSelection selection);
  // Stores the item of the id and type in the surface or edge under way of
  // a selected quilt: 0, or -7 when it cannot be selected.
  ProError StoreQuiltItem(int id, int itemType);
  // The levels of a stored item's component path that its "KVAC" parameters
  // hold; nullopt when the CAD program fails to answer for one.
  std::optional<std::vector<int>> StoredPath(std::int32_t itemId, std::int32_t counter, std::u16string_view name);

  // Stored items of one name (nullopt when a path cannot be read), and
  // writing and erasing one: each all or nothing.
  std::optional<std::vector<StoredItem>> ItemsNamed(std::u16string_view name);
  bool WriteItem(std::u16string_view name, const StoredItem& item);
  bool EraseItem(std::u16string_view name, std::u16string_view value);
  bool MoveItem(std::u16string_view oldName, std::u16string_view value, std::u16string_view newName);
  // Erases every item of the name, or, when one cannot be erased, none.
  bool EraseSelection(std::u16string_view name, const std::vector<StoredItem>& items);
  void RestoreSelection(std::u16string_view name, const std::vector<StoredItem>& items);
  void Forget(std::u16string_view name);

  ComPtr<NamedSelectionManager> m_spManager;
  LONG m_selectionCount = 0;
  SelectionMap m_storedSelections;
  ProMdl m_model = nullptr;
  std::map<ProSelection, int> m_highlighted;
  std::u16string m_bsCurrentName;
  ProSelection m_currentSelection = nullptr;
  ProSurface m_currentSurface = nullptr;
  ProSelection* m_selectionArray = nullptr;
  int m_window = 0;
  int m_skipWindowEvent = 0;
  ComPtr<HostModel> m_spMessageService;
  int m_validFound = 0;

  // What the create under way stored, and whether an item was refused.
  std::vector<std::u16string> m_createdValues;
  bool m_refused = false;
  platform::EventSink m_sink;
  platform::ConnectionPointTable m_points{this};
  platform::KeptMarshaler m_marshaler;

};

// The named-selection command's work: opens the manager on the model shown
// in the current window, making the link on the first use.
void OpenNamedSelectionManager();
// The end of the application: closes the manager and lets the link go,
// unsubscribed and with nothing highlighted.
void ReleaseNamedSelectionHelper();
// The link of the session; null before the first command and after the end.
CPENSHelper2* NamedSelectionLink();

// The seven notifications of the CAD program after which the manager no
// longer shows the model or the window it was opened on; each closes it.
int SetAutoCloseNotifications();
int UnsetAutoCloseNotifications();
ProError OnModelChangeAutoClose(ProMdl model, int modelType, const char16_t* modelName);
ProError OnNotifyAutoClose11(ProMdl model, int modelType, const char16_t* modelName);
ProError OnNotifyAutoClose19(ProMdl model, int modelType, const char16_t* modelName);
ProError OnNotifyAutoClose41(ProMdl model, int modelType, const char16_t* modelName);
ProError OnNotifyAutoClose24(ProMdl model, int modelType, const char16_t* modelName);
ProError OnNotifyAutoClose26(ProMdl model, int modelType, const char16_t* modelName);
