// The events of the named-selection manager, delivered through IDispatch to
// the sinks connected to the manager's connection point. The selection check
// passes its count by reference (VT_BYREF | VT_I4) so that the handler can
// answer through it.
#pragma once

#include "platform/Dispatch.h"

struct _INSManagerEvents : IDispatch {
  static constexpr DISPID DispidOnCheckSelection = 1;  // count (by reference)
  static constexpr DISPID DispidOnCreate = 2;          // name, 16-bit integer
  static constexpr DISPID DispidOnSelect = 3;          // name
  static constexpr DISPID DispidOnReplace = 4;         // name
  static constexpr DISPID DispidOnRename = 5;          // old name, new name
  static constexpr DISPID DispidOnDelete = 6;          // name
  static constexpr DISPID DispidOnClearHighlight = 7;
  static constexpr DISPID DispidOnClose = 8;
  static constexpr DISPID DispidOnFillList = 9;

 protected:
  ~_INSManagerEvents() = default;
};
QX_DECLARE_IID(_INSManagerEvents, 0xD513B640, 0x0C1B, 0x4B35, 0xAA, 0x08, 0x80, 0x22, 0x4A, 0xEA, 0x81, 0x2A);
