/*
 * Makes and checks model names with one character test: ASCII letters, digits, "_" and "-", plus
 * any unit from 0x80 up that is not one of the listed spaces. MadeLegal replaces failing
 * characters while IsLegalModelName only tests them, and both go through Cut so a name never ends
 * inside a surrogate pair. UniqueModelName asks the caller's taken predicate about the name and
 * then about _2, _3 and so on.
 */
#include "sim/creo/ModelName.h"

namespace sim {
namespace {

bool IsSpace(char16_t c) {
  return c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000 || c == 0xFEFF;
}

bool IsNameCharacter(char16_t c) {
  // Surrogate units lie above 0x80, so both halves of a pair pass and the pair survives whole.
  if (c >= 0x80) return !IsSpace(c);
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
}

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Cuts to at most size units without leaving half of a surrogate pair.
std::u16string Cut(std::u16string text, std::size_t size) {
  if (text.size() <= size) return text;
  text.resize(size);
  // Example: 32 units with a pair at indexes 30 and 31; resize to 31 leaves the high half last,
  // and it is dropped, giving 30.
  if (!text.empty() && IsHighSurrogate(text.back())) text.pop_back();
  return text;
}

std::u16string MadeLegal(std::u16string_view wanted) {
  std::u16string name;
  for (char16_t c : wanted) name.push_back(IsNameCharacter(c) ? c : u'_');
  // Only the first character is changed: "--a" becomes "_-a".
  if (!name.empty() && name.front() == u'-') name.front() = u'_';
  return Cut(std::move(name), kMaxModelName);
}

}  // namespace

bool IsLegalModelName(std::u16string_view name) {
  if (name.empty() || name.size() > kMaxModelName || name.front() == u'-') return false;
  for (char16_t c : name)
    if (!IsNameCharacter(c)) return false;
  return !IsHighSurrogate(name.back());
}

std::u16string LegalModelName(std::u16string_view wanted, std::u16string_view fallback) {
  if (!wanted.empty()) return MadeLegal(wanted);
  if (!fallback.empty()) return MadeLegal(fallback);
  return u"MODEL";
}

std::u16string UniqueModelName(const std::u16string& legal, const std::function<bool(std::u16string_view)>& taken) {
  if (!taken(legal)) return legal;
  for (int n = 2;; ++n) {
    std::u16string suffix = u"_";
    for (char c : std::to_string(n)) suffix.push_back(static_cast<char16_t>(c));
    // For a 31-unit legal name the suffix "_10" takes 3 units, so 28 are kept. The loop ends only
    // when taken returns false.
    const std::u16string name = Cut(legal, kMaxModelName - suffix.size()) + suffix;
    if (!taken(name)) return name;
  }
}

}  // namespace sim
