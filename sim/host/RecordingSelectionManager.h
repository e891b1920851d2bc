// The named-selection manager: records what the module asks of it, keeps the
// name list it shows, and fires its events to the sinks advised to its
// connection point when a test plays the user.
#pragma once

#include <vector>

#include "host/NamedSelectionManager.h"
#include "platform/ConnectionPoint.h"
#include "sim/host/HostObject.h"
#include "sim/host/RecordingBstrCollection.h"

namespace simhost {

class RecordingSelectionManager
    : public platform::ComObject<RecordingSelectionManager, NamedSelectionManager, IConnectionPointContainer>,
      private HostObject {
 public:
  explicit RecordingSelectionManager(std::shared_ptr<Recording> recording);
  ~RecordingSelectionManager() override;

  HRESULT Show(LONG mode) override;
  HRESULT Close() override;
  HRESULT Open(LONG mode) override;
  HRESULT SetBusy(LONG busy) override;
  HRESULT GetNameList(IOrvBSTRColl** names) override;
  HRESULT ShowMessage(BSTR text) override;

  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** point) override;

  // Fires one event of _INSManagerEvents to every advised sink.
  HRESULT Fire(DISPID id, const std::vector<VariantHolder>& args);
  std::size_t SinkCount() const;
  // The names the manager lists.
  const std::vector<std::u16string>& Names() const { return names_->Items(); }

 private:
  HRESULT Record(std::string_view operation, std::optional<int> value, std::optional<std::u16string> text);

  platform::ConnectionPointTable points_;
  ComPtr<RecordingBstrCollection> names_;
};

}  // namespace simhost
