/*
 * Implements the system's UTF-8 and UTF-16 conversion calls and two plain helpers on one pair of
 * code-point loops. ToWide and ToNarrow decode each code point and re-encode it, putting U+FFFD in
 * place of a bad sequence unless strict mode is on. The public calls check their arguments, run a
 * loop and hand the result to Deliver, which applies the size-query and buffer-too-small rules.
 */
#include "platform/TextConversion.h"

#include <cstring>

#include "platform/LastError.h"
#include "platform/Utf8Sequence.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at s[i]; false for an invalid one (one byte is then consumed).
bool DecodeUtf8(std::string_view s, std::size_t& i, char32_t& cp) {
  const std::size_t length = platform::Utf8SequenceAt(s.substr(i), cp);
  // Each invalid byte gives its own U+FFFD, so two stray continuation bytes become two replacement
  // characters.
  i += length == 0 ? 1 : length;
  return length != 0;
}

// Decodes one code point of UTF-16; false for a lone surrogate.
bool DecodeUtf16(std::u16string_view s, std::size_t& i, char32_t& cp) {
  const char16_t u = s[i++];
  if (u < 0xD800 || u > 0xDFFF) {
    cp = u;
    return true;
  }
  if (u <= 0xDBFF && i < s.size() && s[i] >= 0xDC00 && s[i] <= 0xDFFF) {
    // Example: D83D DE00 gives (0x3D << 10) + 0x200 + 0x10000 = U+1F600. A high surrogate with no
    // low surrogate after it consumes only itself.
    cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (s[i++] - 0xDC00);
    return true;
  }
  return false;
}

void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    // This reverses the decode: U+1F600 minus 0x10000 is 0xF600, giving D800 + 0x3D and DC00 +
    // 0x200.
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Converts; false when strict and an invalid sequence was met.
bool ToWide(std::string_view in, bool strict, std::u16string& out) {
  for (std::size_t i = 0; i < in.size();) {
    char32_t cp;
    if (!DecodeUtf8(in, i, cp)) {
      if (strict) return false;
      cp = kReplacement;
    }
    AppendUtf16(out, cp);
  }
  return true;
}

bool ToNarrow(std::u16string_view in, bool strict, std::string& out) {
  for (std::size_t i = 0; i < in.size();) {
    char32_t cp;
    if (!DecodeUtf16(in, i, cp)) {
      if (strict) return false;
      cp = kReplacement;
    }
    AppendUtf8(out, cp);
  }
  return true;
}

bool KnownCodePage(UINT cp) { return cp == CP_ACP || cp == CP_UTF8; }

// Copies the converted units into dest following the system's size rules.
template <class Char>
int Deliver(const std::basic_string<Char>& converted, Char* dest, int destSize) {
  const auto needed = static_cast<int>(converted.size());
  // Size 0 is a size query and nothing is written. No terminator is added; one is copied only when
  // the input carried it.
  if (destSize == 0) return needed;
  if (needed > destSize) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(dest, converted.data(), converted.size() * sizeof(Char));
  return needed;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceBytes, LPWSTR dest, int destChars) {
  if (!KnownCodePage(codePage) || !source || sourceBytes == 0 || sourceBytes < -1 || destChars < 0 ||
      (destChars > 0 && !dest)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Length -1 takes the terminator along.
  const std::size_t len = sourceBytes == -1 ? std::strlen(source) + 1 : static_cast<std::size_t>(sourceBytes);
  std::u16string out;
  if (!ToWide(std::string_view(source, len), (flags & MB_ERR_INVALID_CHARS) != 0, out)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  return Deliver(out, dest, destChars);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceChars, LPSTR dest, int destBytes,
                        LPCSTR, BOOL* usedDefault) {
  if (!KnownCodePage(codePage) || !source || sourceChars == 0 || sourceChars < -1 || destBytes < 0 ||
      (destBytes > 0 && !dest)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // UTF-8 has no default character: every character converts.
  if (usedDefault) *usedDefault = FALSE;
  const std::size_t len =
      sourceChars == -1 ? std::char_traits<char16_t>::length(source) + 1 : static_cast<std::size_t>(sourceChars);
  std::string out;
  if (!ToNarrow(std::u16string_view(source, len), (flags & WC_ERR_INVALID_CHARS) != 0, out)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  return Deliver(out, dest, destBytes);
}

namespace platform {

std::u16string ToUtf16(std::string_view narrow) {
  std::u16string out;
  // Non-strict conversion always returns true, so the result covers the whole input.
  ToWide(narrow, false, out);
  return out;
}

std::string ToUtf8(std::u16string_view wide) {
  std::string out;
  ToNarrow(wide, false, out);
  return out;
}

}  // namespace platform
