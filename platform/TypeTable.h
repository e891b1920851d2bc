// Type information from tables: a dispatch interface is described by its
// members (name, member id, kind, parameter types, result type) and, for each
// member that can be called late-bound, an invoker that converts the VARIANT
// arguments and calls the member on the instance (DispInvoke.h builds them).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/TypeInfo.h"

namespace platform {

// Calls one member on instance (the interface pointer handed to
// ITypeInfo::Invoke) with the arguments as DISPPARAMS holds them. argError
// receives the index (in rgvarg) of an argument that could not be converted.
using DispInvoker = HRESULT (*)(void* instance, DISPPARAMS* params, VARIANT* result, UINT* argError);

struct MemberEntry {
  std::u16string name;
  DISPID id = DISPID_UNKNOWN;
  INVOKEKIND kind = INVOKE_FUNC;
  std::vector<VARTYPE> params;  // in declared order, without the result
  VARTYPE result = VT_EMPTY;    // VT_EMPTY: no result
  DispInvoker invoke = nullptr;  // null: described but not callable late-bound
};

struct InterfaceEntry {
  IID iid{};
  std::u16string name;
  std::vector<MemberEntry> members;
};

struct TypeLibraryEntry {
  GUID libid{};
  std::u16string name;
  std::u16string helpText;
  WORD majorVersion = 1;
  WORD minorVersion = 0;
  std::vector<InterfaceEntry> interfaces;
};

// Type information of one interface; it also answers ITypeInfo2.
HRESULT CreateTypeInfo(const InterfaceEntry& entry, ITypeInfo** info);
HRESULT CreateTypeLibrary(const TypeLibraryEntry& entry, ITypeLib** lib);

// What LoadTypeLib finds for a module file name (compared without regard to
// case, as file names are); a second registration replaces the first.
void RegisterTypeLibrary(std::u16string_view moduleFile, TypeLibraryEntry entry);
void UnregisterTypeLibrary(std::u16string_view moduleFile);

}  // namespace platform
