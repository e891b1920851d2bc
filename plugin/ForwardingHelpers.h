// Thin forwarding helpers to the operating system and the run-time library,
// in one place so every caller gets the same behaviour.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/LocalTime.h"
#include "platform/WinTypes.h"

DWORD ExpandEnvironmentStringsWrap(LPCWSTR source, LPWSTR dest, DWORD size);
DWORD GetEnvironmentVariableWrap(LPCWSTR name, LPWSTR buffer, DWORD size);
void SleepWrap(DWORD milliseconds);
// The decimal number at the start of text, read as atoi reads one (white
// space, one sign, digits; what follows is ignored); nullopt when there is no
// digit or the number lies outside int, where atoi's answer is undefined.
std::optional<int> LeadingInt(std::string_view text);
// The leading decimal number of text; 0 for none, for null and for one outside int.
int AtoiWrap(const char* text);

// The digits of value in radix (2 to 36) into buffer, zero-terminated; a
// negative value is signed only in radix 10. A result that does not fit, or a
// radix out of range, gives the empty text. Returns buffer.
char* ItoaInto(int value, char* buffer, std::size_t size, int radix);
char* UltoaInto(ULONG value, char* buffer, std::size_t size, int radix);
template <std::size_t N>
char* ItoaWrap(int value, char (&buffer)[N], int radix) {
  return ItoaInto(value, buffer, N, radix);
}
template <std::size_t N>
char* UltoaWrap(ULONG value, char (&buffer)[N], int radix) {
  return UltoaInto(value, buffer, N, radix);
}

// Compares at most count characters ignoring the case of A to Z: below 0, 0
// or above 0. Null compares as the empty text.
int StrnicmpWrap(const char* a, const char* b, std::size_t count);
// The first occurrence of needle in text; null when there is none (or either is null).
const char* StrstrWrap(const char* text, const char* needle);
const OLECHAR* WcsstrWrap(const OLECHAR* text, const OLECHAR* needle);

// The local date and time (the debug log's date line).
void LocalTime(SYSTEMTIME* time);
