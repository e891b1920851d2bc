/*
 * Builds the late-bound description of QXPLUGINPELib. It has one entry per interface, and each
 * member entry gives its name, dispatch id, invoke kind, argument types and result type. The
 * IPmPlugIn and IOrvBSTRColl entries also bind each member to its vtable method through
 * MakeInvoker. A binder specialization lets ConvertAssembly's enumeration argument arrive as a
 * 32-bit integer. QXPlugInPETypeLibrary puts the four interface entries together under the library
 * id, help text and version 14.0. OrvBSTRCollDescription is also exported on its own.
 */
#include "host/TypeLibraryDescription.h"

#include "host/IOrvBSTRColl.h"
#include "host/IPmPartMgrPlugInEvents.h"
#include "host/IPmPlugIn.h"
#include "host/IPmPlugInEvents.h"
#include "host/TypeLibrary.h"
#include "platform/DispInvoke.h"

namespace platform::dispinvoke {

// The output type travels as a 32-bit integer.
struct OutputFileTypeIn {
  // The argument is read as a VT_I4 LONG and is only later turned into the enumeration.
  ValueIn<LONG, VT_I4> value;
  // The argument is input only, so BindResult and Store do nothing and nothing is written back
  // into the caller's VARIANT.
  static constexpr bool kOut = false;
  HRESULT Load(VARIANT& arg) { return value.Load(arg); }
  void BindResult() {}
  void Store(VARIANT*) {}
  // The loaded LONG is cast straight to the enumeration, so an argument of 2 becomes
  // kOutputFileType_SAT.
  eOutputFileType Get() { return static_cast<eOutputFileType>(value.Get()); }
};
// This maps the eOutputFileType parameter type to OutputFileTypeIn for the dispatch invokers. That
// lets the invoker bind ConvertAssembly's second argument, which the table lists as VT_I4.
template <>
struct BinderOf<eOutputFileType> {
  using type = OutputFileTypeIn;
};

}  // namespace platform::dispinvoke

namespace {

using platform::InterfaceEntry;
using platform::MakeInvoker;

// The entries carry dispatch ids 1 to 8 in vtable order, and Cancel is given no entry. Property
// gets list no arguments and name their result type: VT_BSTR, VT_I4 or VT_UI4.
InterfaceEntry PlugInInterface() {
  return {IID_IPmPlugIn,
          u"IPmPlugIn",
          {
              {u"Initialize", IPmPlugIn::DispidInitialize, INVOKE_FUNC, {VT_UNKNOWN, VT_UNKNOWN}, VT_EMPTY,
               MakeInvoker<&IPmPlugIn::Initialize>()},
              {u"Terminate", IPmPlugIn::DispidTerminate, INVOKE_FUNC, {}, VT_EMPTY,
               MakeInvoker<&IPmPlugIn::Terminate>()},
              {u"GetAssembly", IPmPlugIn::DispidGetAssembly, INVOKE_FUNC, {VT_BSTR, VT_UNKNOWN}, VT_EMPTY,
               MakeInvoker<&IPmPlugIn::GetAssembly>()},
              {u"ActiveDocument", IPmPlugIn::DispidActiveDocument, INVOKE_PROPERTYGET, {}, VT_BSTR,
               MakeInvoker<&IPmPlugIn::ActiveDocument>()},
              {u"IsAlive", IPmPlugIn::DispidIsAlive, INVOKE_PROPERTYGET, {}, VT_I4,
               MakeInvoker<&IPmPlugIn::IsAlive>()},
              {u"SelectiveUpdate", IPmPlugIn::DispidSelectiveUpdate, INVOKE_FUNC,
               {VT_BSTR, VT_UNKNOWN, VT_UNKNOWN}, VT_EMPTY, MakeInvoker<&IPmPlugIn::SelectiveUpdate>()},
              {u"ProcessId", IPmPlugIn::DispidProcessId, INVOKE_PROPERTYGET, {}, VT_UI4,
               MakeInvoker<&IPmPlugIn::ProcessId>()},
              {u"ConvertAssembly", IPmPlugIn::DispidConvertAssembly, INVOKE_FUNC, {VT_BSTR, VT_I4}, VT_BSTR,
               MakeInvoker<&IPmPlugIn::ConvertAssembly>()},
          }};
}

// Outgoing interfaces: described for the host's sinks, never invoked here.
InterfaceEntry PartManagerEventsInterface() {
  // The null invoker marks a member that is described only. OnCancel takes no arguments.
  return {IID__IPmPartMgrPlugInEvents,
          u"_IPmPartMgrPlugInEvents",
          {{u"OnCancel", _IPmPartMgrPlugInEvents::DispidOnCancel, INVOKE_FUNC, {}, VT_EMPTY, nullptr}}};
}

// OnProgress carries two unsigned 32-bit values and a string; OnError and OnWarning carry one
// string each.
InterfaceEntry PlugInEventsInterface() {
  return {IID__IPmPlugInEvents,
          u"_IPmPlugInEvents",
          {
              {u"OnProgress", _IPmPlugInEvents::DispidOnProgress, INVOKE_FUNC, {VT_UI4, VT_UI4, VT_BSTR}, VT_EMPTY,
               nullptr},
              {u"OnError", _IPmPlugInEvents::DispidOnError, INVOKE_FUNC, {VT_BSTR}, VT_EMPTY, nullptr},
              {u"OnWarning", _IPmPlugInEvents::DispidOnWarning, INVOKE_FUNC, {VT_BSTR}, VT_EMPTY, nullptr},
          }};
}

}  // namespace

// Item takes DISPID_VALUE, which makes it the default member, and _NewEnum takes DISPID_NEWENUM,
// which is the id used for enumeration. FindItem returns the index as VT_I4, while its HRESULT
// tells found (S_OK) from not found (S_FALSE).
platform::InterfaceEntry OrvBSTRCollDescription() {
  using platform::MakeInvoker;
  return {IID_IOrvBSTRColl,
          u"IOrvBSTRColl",
          {
              {u"Count", IOrvBSTRColl::DispidCount, INVOKE_PROPERTYGET, {}, VT_I4,
               MakeInvoker<&IOrvBSTRColl::Count>()},
              {u"Item", IOrvBSTRColl::DispidItem, INVOKE_PROPERTYGET, {VT_I4}, VT_BSTR,
               MakeInvoker<&IOrvBSTRColl::Item>()},
              {u"_NewEnum", IOrvBSTRColl::DispidNewEnum, INVOKE_PROPERTYGET, {}, VT_UNKNOWN,
               MakeInvoker<&IOrvBSTRColl::_NewEnum>()},
              {u"Add", IOrvBSTRColl::DispidAdd, INVOKE_FUNC, {VT_BSTR}, VT_EMPTY, MakeInvoker<&IOrvBSTRColl::Add>()},
              {u"RemoveAt", IOrvBSTRColl::DispidRemoveAt, INVOKE_FUNC, {VT_I4}, VT_EMPTY,
               MakeInvoker<&IOrvBSTRColl::RemoveAt>()},
              {u"Clear", IOrvBSTRColl::DispidClear, INVOKE_FUNC, {}, VT_EMPTY, MakeInvoker<&IOrvBSTRColl::Clear>()},
              {u"FindItem", IOrvBSTRColl::DispidFindItem, INVOKE_FUNC, {VT_BSTR}, VT_I4,
               MakeInvoker<&IOrvBSTRColl::FindItem>()},
          }};
}

// The library lists IPmPlugIn and IOrvBSTRColl first, then the two outgoing event interfaces. Each
// call builds every entry again.
platform::TypeLibraryEntry QXPlugInPETypeLibrary() {
  return {LIBID_QXPLUGINPELib,
          u"QXPLUGINPELib",
          kTypeLibraryHelpText,
          kTypeLibraryMajorVersion,
          kTypeLibraryMinorVersion,
          {PlugInInterface(), OrvBSTRCollDescription(), PartManagerEventsInterface(), PlugInEventsInterface()}};
}
