#include "plugin/ConversionScope.h"

#include "plugin/StringConversion.h"

char* ConversionScope::ToNarrow(const OLECHAR* text) {
  // The node first, so that a result is never made without a place to keep it.
  narrow_.push_front(nullptr);
  return narrow_.front() = WideToNarrow(text);
}

OLECHAR* ConversionScope::ToWide(const char* text) {
  wide_.push_front(nullptr);
  return wide_.front() = NarrowToWide(text);
}

void ConversionScope::FreeAll() {
  for (char* text : narrow_) FreeConvertedString(text);
  narrow_.clear();
  for (OLECHAR* text : wide_) FreeConvertedString(text);
  wide_.clear();
}
