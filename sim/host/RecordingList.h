// A list the host hands out (entities, items, plug-ins): a snapshot of keys,
// each turned into a new element object when asked for; indexes start at 1.
#pragma once

#include <string>
#include <vector>

#include "platform/ComObject.h"
#include "sim/host/HostObject.h"

namespace simhost {

template <class List, class Element, class Key>
class RecordingList : public platform::ComObject<RecordingList<List, Element, Key>, List>, private HostObject {
 public:
  // make: hands out the element of one key; name: the list interface's name
  // for the failure plan.
  using Make = HRESULT (*)(const std::shared_ptr<Recording>&, const Key&, Element**);

  RecordingList(std::shared_ptr<Recording> recording, std::vector<Key> keys, std::string_view name, Make make)
      : HostObject(std::move(recording)),
        keys_(std::move(keys)),
        countOperation_(std::string(name) + "::GetCount"),
        itemOperation_(std::string(name) + "::GetItem"),
        make_(make) {}

  HRESULT GetCount(LONG* count) override {
    if (!count) return E_POINTER;
    return Run(countOperation_, [&] {
      *count = static_cast<LONG>(keys_.size());
      return S_OK;
    });
  }

  HRESULT GetItem(LONG index, Element** element) override {
    if (!element) return E_POINTER;
    *element = nullptr;
    return Run(itemOperation_, [&] {
      if (index < 1 || index > static_cast<LONG>(keys_.size())) return E_INVALIDARG;
      return make_(Shared(), keys_[index - 1], element);
    });
  }

 private:
  std::vector<Key> keys_;
  std::string countOperation_;
  std::string itemOperation_;
  Make make_;
};

}  // namespace simhost
