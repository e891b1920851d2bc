/*
 * Forwards environment, sleep and clock calls straight to the system and builds bounded forms of
 * atoi, itoa, ultoa, strnicmp, strstr and wcsstr on std::from_chars, std::to_chars and plain
 * loops, so null input and out-of-range numbers get a defined answer.
 */
#include "plugin/ForwardingHelpers.h"

#include <charconv>
#include <cstring>
#include <string_view>

#include "platform/Clock.h"
#include "platform/Environment.h"

namespace {

char FoldAsciiCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

template <class T>
char* DigitsInto(T value, char* buffer, std::size_t size, int radix) {
  if (!buffer || size == 0) return buffer;
  // Zeroing the first byte before the radix check gives a bad radix the empty text; stopping
  // to_chars at size - 1 keeps room for the terminator.
  buffer[0] = '\0';
  if (radix < 2 || radix > 36) return buffer;
  const auto [end, error] = std::to_chars(buffer, buffer + size - 1, value, radix);
  if (error == std::errc()) *end = '\0';
  return buffer;
}

}  // namespace

DWORD ExpandEnvironmentStringsWrap(LPCWSTR source, LPWSTR dest, DWORD size) {
  return ExpandEnvironmentStringsW(source, dest, size);
}

DWORD GetEnvironmentVariableWrap(LPCWSTR name, LPWSTR buffer, DWORD size) {
  return GetEnvironmentVariableW(name, buffer, size);
}

void SleepWrap(DWORD milliseconds) { Sleep(milliseconds); }

std::optional<int> LeadingInt(std::string_view text) {
  std::size_t at = text.find_first_not_of(" \t\n\v\f\r");
  if (at == std::string_view::npos) return std::nullopt;
  // from_chars takes a "-" of its own, but no "+".
  if (text[at] == '+' && ++at < text.size() && text[at] == '-') return std::nullopt;
  int value = 0;
  // A lone "+" leaves an empty range and "+-5" is refused; an overflow fails with
  // result_out_of_range. Example: " +42x" skips the blank and the plus and reads 42.
  if (std::from_chars(text.data() + at, text.data() + text.size(), value).ec != std::errc()) return std::nullopt;
  return value;
}

int AtoiWrap(const char* text) { return text ? LeadingInt(text).value_or(0) : 0; }

char* ItoaInto(int value, char* buffer, std::size_t size, int radix) {
  // Other radixes print the bits as unsigned: -1 in radix 16 gives "ffffffff" with a 32-bit int.
  if (radix == 10) return DigitsInto(value, buffer, size, radix);
  return DigitsInto(static_cast<unsigned>(value), buffer, size, radix);
}

char* UltoaInto(ULONG value, char* buffer, std::size_t size, int radix) {
  return DigitsInto(value, buffer, size, radix);
}

int StrnicmpWrap(const char* a, const char* b, std::size_t count) {
  if (!a) a = "";
  if (!b) b = "";
  for (std::size_t i = 0; i < count; ++i) {
    const auto x = static_cast<unsigned char>(FoldAsciiCase(a[i]));
    const auto y = static_cast<unsigned char>(FoldAsciiCase(b[i]));
    if (x != y) return x < y ? -1 : 1;
    // Equal terminators end the loop, so "abc" and "ABC" compare equal for any count of 3 or more.
    if (x == 0) break;
  }
  return 0;
}

const char* StrstrWrap(const char* text, const char* needle) {
  if (!text || !needle) return nullptr;
  return std::strstr(text, needle);
}

const OLECHAR* WcsstrWrap(const OLECHAR* text, const OLECHAR* needle) {
  if (!text || !needle) return nullptr;
  const std::u16string_view haystack(text);
  const auto at = haystack.find(needle);
  return at == std::u16string_view::npos ? nullptr : text + at;
}

void LocalTime(SYSTEMTIME* time) { GetLocalTime(time); }
