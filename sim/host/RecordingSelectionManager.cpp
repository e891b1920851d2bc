/*
 * Implements the named-selection manager against the shared Recording. The constructor adds the
 * manager to Recording::managers and opens one connection point for _INSManagerEvents, and the
 * destructor takes it out of the list again. The five UI calls only append a ManagerCallRecord
 * through Record. GetNameList hands out the single name collection made at construction, and Fire
 * and SinkCount reach the advised sinks through the connection point table.
 */
#include "sim/host/RecordingSelectionManager.h"

#include <algorithm>
#include <new>

#include "host/INSManagerEvents.h"
#include "sim/host/HostValues.h"

namespace simhost {

RecordingSelectionManager::RecordingSelectionManager(std::shared_ptr<Recording> recording)
    : HostObject(std::move(recording)),
      points_(this),
      names_(platform::MakeComObject<RecordingBstrCollection>(Shared())) {
  // If MakeComObject returns null, throwing here means no manager exists without a name list.
  if (!names_) throw std::bad_alloc();
  points_.Add(IID__INSManagerEvents);
  // The destructor's erase keeps this list from holding a pointer to a freed manager.
  Rec().managers.push_back(this);
}

RecordingSelectionManager::~RecordingSelectionManager() {
  std::erase(Rec().managers, this);
}

HRESULT RecordingSelectionManager::Record(std::string_view operation, std::optional<int> value,
                                          std::optional<std::u16string> text) {
  // Run gets the prefixed name, while the record keeps the bare one; Show(2), for example, is
  // logged as "Show" with value 2 and no text.
  return Run(std::string("NamedSelectionManager::").append(operation), [&] {
    Rec().managerCalls.push_back(ManagerCallRecord{std::string(operation), value, std::move(text)});
    return S_OK;
  });
}

HRESULT RecordingSelectionManager::Show(LONG mode) { return Record("Show", mode, std::nullopt); }
HRESULT RecordingSelectionManager::Close() { return Record("Close", std::nullopt, std::nullopt); }
HRESULT RecordingSelectionManager::Open(LONG mode) { return Record("Open", mode, std::nullopt); }
HRESULT RecordingSelectionManager::SetBusy(LONG busy) { return Record("SetBusy", busy, std::nullopt); }
HRESULT RecordingSelectionManager::ShowMessage(BSTR text) { return Record("ShowMessage", std::nullopt, TextOf(text)); }

HRESULT RecordingSelectionManager::GetNameList(IOrvBSTRColl** names) {
  if (!names) return E_POINTER;
  *names = nullptr;
  return Run("NamedSelectionManager::GetNameList", [&] {
    ComPtr<IOrvBSTRColl> list(names_.Get());
    *names = list.Detach();
    return S_OK;
  });
}

HRESULT RecordingSelectionManager::EnumConnectionPoints(IEnumConnectionPoints** points) {
  return points_.EnumConnectionPoints(points);
}

HRESULT RecordingSelectionManager::FindConnectionPoint(REFIID iid, IConnectionPoint** point) {
  return points_.FindConnectionPoint(iid, point);
}

HRESULT RecordingSelectionManager::Fire(DISPID id, const std::vector<VariantHolder>& args) {
  // Relies on the point added in the constructor, so Find's result is used without a check.
  return points_.Find(IID__INSManagerEvents)->Fire(id, args);
}

std::size_t RecordingSelectionManager::SinkCount() const {
  return points_.Find(IID__INSManagerEvents)->SinkCount();
}

}  // namespace simhost
