// libFuzzer target over the host's session streams as the plug-in object
// reads them: the first byte chooses "Initialize2" (read by Initialize with
// the recording host's settings object) or "StreamNames" (read into the map,
// then looked up); the rest of the input is that stream.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/ComPtr.h"
#include "plugin/CQXPlugInObject.h"
#include "sim/host/HostStorage.h"
#include "sim/host/Recorder.h"

namespace {

struct Session {
  simhost::Recorder host;
  ComPtr<CQXPlugInObject> plugIn;

  Session() { CQXPlugInObject::Create(&plugIn); }

  // The recording keeps every event; a long run must not grow it.
  void Forget() {
    host.Data().events.clear();
    host.Data().messageKeys.clear();
    host.Data().loadedSettings.clear();
  }
};

void ReadSettings(CQXPlugInObject& plugIn, std::vector<std::uint8_t> bytes) {
  ComPtr<IStorage> storage = simhost::MakeHostStorage({{u"Initialize2", std::move(bytes)}});
  plugIn.Initialize(nullptr, storage.Get());
}

void ReadStreamNames(CQXPlugInObject& plugIn, std::vector<std::uint8_t> bytes) {
  ComPtr<IStorage> storage = simhost::MakeHostStorage({{u"StreamNames", std::move(bytes)}});
  if (FAILED(plugIn.AttachStorage(storage.Get()))) return;
  plugIn.ReadStreamNames();
  for (const char16_t* name : {u"bolt", u"asm[3]", u"other[3,5]", u"[", u"PEPIPlaceholder", u""}) {
    for (const int flag : {0, 1}) {
      BstrHolder stream;
      plugIn.LookUpPartStream(name, stream.Put(), flag);
    }
  }
  plugIn.AttachStorage(nullptr);
  plugIn.Terminate();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Session session;
  if (size == 0 || !session.plugIn) return 0;
  std::vector<std::uint8_t> stream(data + 1, data + size);
  if (data[0] % 2 == 0) {
    ReadSettings(*session.plugIn, std::move(stream));
  } else {
    ReadStreamNames(*session.plugIn, std::move(stream));
  }
  session.Forget();
  return 0;
}
