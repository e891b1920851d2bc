/*
 * Keeps the registry as a tree of shared Key nodes under one process-wide hive whose mutex guards
 * every call. Paths are walked one backslash-separated part at a time through child maps ordered
 * by CaseInsensitiveLess. Opening a key allocates a handle holding a shared_ptr to its node and
 * records it in the hive's open set; every call taking a handle checks that set first, and closing
 * removes it. Because handles share ownership, a key deleted or cleared from the tree stays
 * readable through handles already open.
 */
#include "platform/Registry.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace {

// Key and value names are compared as the system's registry does: without
// regard to the case of letters.
struct CaseInsensitiveLess {
  // Only ASCII letters fold, to upper case; every other unit compares by its value.
  static char16_t Fold(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }
  bool operator()(const std::u16string& a, const std::u16string& b) const {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
      const char16_t x = Fold(a[i]), y = Fold(b[i]);
      if (x != y) return x < y;
    }
    // With equal folded prefixes the shorter name sorts first, so "Run" and "RUN" are the same
    // key.
    return a.size() < b.size();
  }
};

struct Key {
  std::map<std::u16string, std::u16string, CaseInsensitiveLess> values;
  std::map<std::u16string, std::shared_ptr<Key>, CaseInsensitiveLess> children;
};

}  // namespace

// An open key keeps its key alive even when it is deleted from the hive.
struct OrvRegistryKey {
  std::shared_ptr<Key> key;
};

namespace {

struct Hive {
  std::mutex mutex;
  std::shared_ptr<Key> root = std::make_shared<Key>();
  std::set<OrvRegistryKey*> open;
};

Hive& TheHive() {
  // The hive is never deleted, so calls made during static destruction still find it.
  static Hive* h = new Hive;
  return *h;
}

std::vector<std::u16string> SplitPath(std::u16string_view path) {
  std::vector<std::u16string> parts;
  std::size_t i = 0;
  // The <= takes in the part after the last backslash, and empty parts are skipped: "\A\\B\" gives
  // A and B, and an empty path gives no parts, so Walk returns its start.
  while (i <= path.size()) {
    const std::size_t slash = std::min(path.find(u'\\', i), path.size());
    if (slash > i) parts.emplace_back(path.substr(i, slash - i));
    i = slash + 1;
  }
  return parts;
}

// The key at path below from; null when missing (and create is false).
std::shared_ptr<Key> Walk(std::shared_ptr<Key> from, std::u16string_view path, bool create) {
  for (const auto& part : SplitPath(path)) {
    auto it = from->children.find(part);
    if (it == from->children.end()) {
      if (!create) return nullptr;
      // With create, every missing part along the path is made.
      it = from->children.emplace(part, std::make_shared<Key>()).first;
    }
    from = it->second;
  }
  return from;
}

// A null name reads as empty, so a null subKey opens the root key itself.
std::u16string_view ViewOf(LPCWSTR text) { return text ? std::u16string_view(text) : std::u16string_view(); }

}  // namespace

LONG OrvRegOpenKeyW(HKEY root, LPCWSTR subKey, HKEY* key) {
  if (!key) return ERROR_INVALID_PARAMETER;
  *key = nullptr;
  Hive& hive = TheHive();
  std::lock_guard lock(hive.mutex);
  // A non-null root must be a handle still open; null means the hive's root.
  if (root && !hive.open.count(root)) return ERROR_INVALID_HANDLE;
  auto found = Walk(root ? root->key : hive.root, ViewOf(subKey), false);
  if (!found) return ERROR_FILE_NOT_FOUND;
  // Each open makes a new handle, even for a key already open, and each must be closed.
  auto* opened = new OrvRegistryKey{found};
  hive.open.insert(opened);
  *key = opened;
  return ERROR_SUCCESS;
}

LONG OrvRegGetStringValueW(HKEY key, LPCWSTR valueName, LPWSTR buffer, DWORD* size) {
  if (!size) return ERROR_INVALID_PARAMETER;
  Hive& hive = TheHive();
  std::lock_guard lock(hive.mutex);
  if (!key || !hive.open.count(key)) return ERROR_INVALID_HANDLE;
  const auto it = key->key->values.find(std::u16string(ViewOf(valueName)));
  if (it == key->key->values.end()) return ERROR_FILE_NOT_FOUND;
  // For the value "abc" this is (3 + 1) * 2 = 8 bytes.
  const auto needed = static_cast<DWORD>((it->second.size() + 1) * sizeof(char16_t));
  const DWORD room = *size;
  *size = needed;
  // The size is reported before the buffer is checked, so a null buffer asks the size only.
  if (!buffer) return ERROR_SUCCESS;
  if (room < needed) return ERROR_MORE_DATA;
  std::char_traits<char16_t>::copy(buffer, it->second.data(), it->second.size());
  buffer[it->second.size()] = u'\0';
  return ERROR_SUCCESS;
}

LONG OrvRegCloseKey(HKEY key) {
  Hive& hive = TheHive();
  std::lock_guard lock(hive.mutex);
  // erase returns 0 for a handle not open, so a second close fails instead of deleting twice.
  if (!key || !hive.open.erase(key)) return ERROR_INVALID_HANDLE;
  delete key;
  return ERROR_SUCCESS;
}

namespace platform {

void RegistryHive::SetString(std::u16string_view keyPath, std::u16string_view valueName, std::u16string_view value) {
  Hive& hive = TheHive();
  std::lock_guard lock(hive.mutex);
  // Walk with create never returns null, so the value can be stored directly.
  Walk(hive.root, keyPath, true)->values[std::u16string(valueName)] = std::u16string(value);
}

void RegistryHive::CreateKey(std::u16string_view keyPath) {
  Hive& hive = TheHive();
  std::lock_guard lock(hive.mutex);
  Walk(hive.root, keyPath, true);
}

void RegistryHive::DeleteValue(std::u16string_view keyPath, std::u16string_view valueName) {
  Hive& hive = TheHive();
  std::lock_guard lock(hive.mutex);
  if (auto key = Walk(hive.root, keyPath, false)) key->values.erase(std::u16string(valueName));
}

void RegistryHive::DeleteKey(std::u16string_view keyPath) {
  auto parts = SplitPath(keyPath);
  // An empty path names the root, which is left in place.
  if (parts.empty()) return;
  const std::u16string last = parts.back();
  parts.pop_back();
  Hive& hive = TheHive();
  std::lock_guard lock(hive.mutex);
  auto parent = hive.root;
  for (const auto& part : parts) {
    auto it = parent->children.find(part);
    if (it == parent->children.end()) return;
    parent = it->second;
  }
  // Nothing happens when the key is missing; open handles keep the removed node alive.
  parent->children.erase(last);
}

void RegistryHive::Clear() {
  Hive& hive = TheHive();
  std::lock_guard lock(hive.mutex);
  // Handles opened before Clear keep the old tree and stay in the open set, so OpenKeyCount still
  // counts them.
  hive.root = std::make_shared<Key>();
}

std::size_t RegistryHive::OpenKeyCount() {
  Hive& hive = TheHive();
  std::lock_guard lock(hive.mutex);
  return hive.open.size();
}

}  // namespace platform
