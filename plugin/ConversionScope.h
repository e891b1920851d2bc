// Owns the conversions made through it and frees them all when it ends, so a
// function can hand converted texts to TOOLKIT calls and formatting without
// freeing each one.
#pragma once

#include <forward_list>

#include "platform/WinTypes.h"

class ConversionScope {
 public:
  ConversionScope() = default;
  ConversionScope(const ConversionScope&) = delete;
  ConversionScope& operator=(const ConversionScope&) = delete;
  ~ConversionScope() { FreeAll(); }

  // The narrow form of text (null for null or a failed conversion), valid
  // until the scope ends; the caller never frees it.
  char* ToNarrow(const OLECHAR* text);
  // The UTF-16 form of text, under the same rules.
  OLECHAR* ToWide(const char* text);
  // Frees every narrow result, newest first, then every UTF-16 result.
  void FreeAll();

 private:
  std::forward_list<char*> narrow_;
  std::forward_list<OLECHAR*> wide_;
};
