// Reference keys: the persistent names by which the host recognises a body,
// face, edge, curve or vertex in a later transfer, and the bytes that carry
// them.
#include <algorithm>
#include <string>

#include "platform/TextConversion.h"
#include "plugin/CQXPlugInObject.h"
#include "transfer/PartDataCollector.h"

namespace {

constexpr std::u16string_view kStoredReferencePrefix = u"Ref:";

// The key's text in the ANSI code page with its terminating zero, in bytes. Keys are
// mostly ASCII, whose units are their own bytes in that code page.
void KeyBytes(std::u16string_view key, std::vector<BYTE>& bytes) {
  if (std::all_of(key.begin(), key.end(), [](char16_t unit) { return unit < 0x80; })) {
    bytes.assign(key.begin(), key.end());
  } else {
    const std::string narrow = platform::ToUtf8(key);
    bytes.assign(narrow.begin(), narrow.end());
  }
  bytes.push_back(0);
}

// "Ref:" and the stored number, without a terminator.
std::vector<BYTE> StoredReferenceBytes(std::int32_t number) {
  const std::string text = "Ref:" + std::to_string(static_cast<long>(number));
  return std::vector<BYTE>(text.begin(), text.end());
}

}  // namespace

PartDataCollector::EntityKey PartDataCollector::KeyOf(std::u16string_view id, std::u16string_view suffix,
                                                      std::u16string_view oldSuffix) const {
  EntityKey made;
  if (!OldScheme()) {
    made.key.append(instancePath.View()).append(id).append(suffix);
    return made;
  }
  made.prefix.append(shortName.View()).append(id);
  made.key.append(kStoredReferencePrefix)
      .append(made.prefix)
      .append(kKeyJoin)
      .append(instancePath.View())
      .append(id)
      .append(oldSuffix);
  return made;
}

HRESULT PartDataCollector::MakeReferenceBlob(std::u16string_view key, std::vector<BYTE>& bytes) {
  if (key.empty()) return E_FAIL;
  if (OldScheme()) {
    const auto stored = referenceMap.find(std::u16string(key));
    if (stored != referenceMap.end()) {
      bytes = StoredReferenceBytes(stored->second);
      return S_OK;
    }
  }
  KeyBytes(key, bytes);
  return S_OK;
}

HRESULT PartDataCollector::MakeReferenceBlobJoined(std::u16string& prefix, std::u16string_view key,
                                                   std::vector<BYTE>& bytes) {
  if (prefix.empty()) return E_FAIL;
  const BstrHolder storedName = plugIn ? BstrHolder::Adopt(plugIn->GetStoredPartName()) : BstrHolder();
  if (storedName.Length() != 0) {
    // The stored name takes the place of the short name; the id digits stay.
    const std::size_t nameLength = std::min<std::size_t>(shortName.Length(), prefix.size());
    prefix = std::u16string(storedName.View()) + prefix.substr(nameLength);
  }
  const auto stored = referenceMap.find(prefix);
  if (stored != referenceMap.end()) {
    const std::int32_t number = stored->second;
    referenceMap.emplace(std::u16string(key), number);
    referenceMap.erase(prefix);
  }
  KeyBytes(key, bytes);
  return S_OK;
}

HRESULT PartDataCollector::SendReference(HostEntity* entity, std::int32_t hostId, EntityKey key) {
  std::vector<BYTE>& bytes = referenceBytes;
  bytes.clear();
  const HRESULT hr = OldScheme() ? MakeReferenceBlobJoined(key.prefix, key.key, bytes) : MakeReferenceBlob(key.key, bytes);
  // A key the host refuses would be lost for the next transfer.
  if (hr == S_OK && !bytes.empty()) Sent(entity->SetReference(static_cast<LONG>(bytes.size()), bytes.data()));
  if (!key.key.empty()) referenceMap.emplace(std::move(key.key), hostId);
  return hr;
}
