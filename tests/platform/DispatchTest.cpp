/*
 * Tests an IDispatch implementation driven by a static member table. CalcTable lists each member's
 * name, DISPID, invoke kind, parameter types, result type and an invoker made by MakeInvoker. Calc
 * forwards every IDispatch method to one shared DispatchHelper built over that table. CallByName
 * resolves a name with GetIDsOfNames and then calls Invoke with the arguments reversed, because
 * DISPPARAMS keeps the last argument first. The tests cover case-insensitive lookup, argument
 * order and conversion, by-reference arguments, the error code for each bad call, exceptions
 * reported as DISP_E_EXCEPTION, and type information loaded through a registered type library,
 * with TaskMemoryScope checked for leftover blocks.
 */
#include "platform/DispInvoke.h"

#include <gtest/gtest.h>

#include "platform/BstrHolder.h"
#include "platform/ComObject.h"
#include "platform/DispatchHelper.h"
#include "platform/HResultError.h"
#include "platform/TaskMemory.h"
#include "platform/TypeTable.h"

namespace {

// The four methods carry DISPIDs 1 to 4 in CalcTable, in declaration order.
struct ICalc : IDispatch {
  virtual HRESULT Add(LONG a, LONG b, LONG* sum) = 0;
  virtual HRESULT Describe(BSTR name, double scale, BSTR* text) = 0;
  virtual HRESULT Count(LONG* count) = 0;  // by reference from a sink, or as the result
  virtual HRESULT Fail() = 0;
};

}  // namespace
// Gives IID_ICalc, which CalcTable and the GetTypeInfoOfGuid check use.
QX_DECLARE_IID(ICalc, 0x6E0C1A20, 0x1D2E, 0x4F30, 0x81, 0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7, 0xF8);

namespace {

// Built once as a function-local static, so the helper and the type library see the same object.
// The "Described" row has no invoker: type info describes it, but Invoke answers
// DISP_E_MEMBERNOTFOUND for it. Count is a property get with no declared parameters.
const platform::InterfaceEntry& CalcTable() {
  static const platform::InterfaceEntry table{
      IID_ICalc,
      u"ICalc",
      {
          {u"Add", 1, INVOKE_FUNC, {VT_I4, VT_I4}, VT_I4, platform::MakeInvoker<&ICalc::Add>()},
          {u"Describe", 2, INVOKE_FUNC, {VT_BSTR, VT_R8}, VT_BSTR, platform::MakeInvoker<&ICalc::Describe>()},
          {u"Count", 3, INVOKE_PROPERTYGET, {}, VT_I4, platform::MakeInvoker<&ICalc::Count>()},
          {u"Fail", 4, INVOKE_FUNC, {}, VT_EMPTY, platform::MakeInvoker<&ICalc::Fail>()},
          {u"Described", 5, INVOKE_FUNC, {}, VT_EMPTY, nullptr},
      }};
  return table;
}

// The ICalc methods are what the table's invokers call; each IDispatch method only delegates to
// Helper().
class Calc : public platform::ComObject<Calc, ICalc> {
 public:
  HRESULT GetTypeInfoCount(UINT* n) override { return Helper().GetTypeInfoCount(n); }
  HRESULT GetTypeInfo(UINT i, LCID l, ITypeInfo** t) override { return Helper().GetTypeInfo(i, l, t); }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR* names, UINT n, LCID, DISPID* ids) override {
    return Helper().GetIDsOfNames(names, n, ids);
  }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* p, VARIANT* r, EXCEPINFO* e, UINT* a) override {
    // Passes the object as ICalc* so the invokers can reach the member functions; the IID and LCID
    // are dropped here.
    return Helper().Invoke(static_cast<ICalc*>(this), id, flags, p, r, e, a);
  }
  // Add(1, 2) gives 12 and Add(3, 4) gives 34, so a swapped order would show as 21 or 43.
  HRESULT Add(LONG a, LONG b, LONG* sum) override {
    *sum = a * 10 + b;  // shows the argument order
    return S_OK;
  }
  HRESULT Describe(BSTR name, double scale, BSTR* text) override {
    // Appends " big" when scale is above 1, otherwise " small": scale 2 gives "gear big", and 1.0
    // gives "x small".
    std::u16string t(platform::BstrView(name));
    t += scale > 1 ? u" big" : u" small";
    *text = platform::AllocBstr(t);
    return S_OK;
  }
  HRESULT Count(LONG* count) override {
    *count += 5;
    return S_OK;
  }
  // Throws instead of returning; the helper catches it and reports E_ABORT in EXCEPINFO::scode.
  HRESULT Fail() override { throw platform::HResultError(E_ABORT); }

 private:
  // One helper shared by all Calc objects, created on first use.
  static const platform::DispatchHelper& Helper() {
    static const platform::DispatchHelper helper(CalcTable());
    return helper;
  }
};

// Calls a member by name, with the arguments in declared order.
HRESULT CallByName(IDispatch* d, const char16_t* name, std::vector<VariantHolder> args, VARIANT* result,
                   WORD flags = DISPATCH_METHOD, UINT* argError = nullptr) {
  // Preset so a failed lookup leaves a defined value.
  DISPID id = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  HRESULT hr = d->GetIDsOfNames(GUID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  // An unknown name returns GetIDsOfNames' error, and Invoke is not called.
  if (FAILED(hr)) return hr;
  // Arguments {1, 2} become rgvarg {2, 1}; the copy lives until Invoke returns.
  std::vector<VariantHolder> reversed(args.rbegin(), args.rend());
  // No named arguments, so the named-argument array is null and its count is 0.
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  return d->Invoke(id, GUID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, nullptr, argError);
}

TEST(Dispatch, NamesAreFoundWithoutRegardToCase) {
  auto calc = platform::MakeComObject<Calc>();
  DISPID id = 0;
  // Every spelling must resolve to DISPID 1.
  for (const char16_t* name : {u"Add", u"add", u"ADD"}) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    EXPECT_EQ(calc->GetIDsOfNames(GUID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, 1);
  }
  LPOLESTR missing[] = {const_cast<LPOLESTR>(u"Subtract")};
  EXPECT_EQ(calc->GetIDsOfNames(GUID_NULL, missing, 1, 0, &id), DISP_E_UNKNOWNNAME);
  // A failed lookup writes DISPID_UNKNOWN.
  EXPECT_EQ(id, DISPID_UNKNOWN);
  // Parameter names are not described.
  LPOLESTR withParam[] = {const_cast<LPOLESTR>(u"Add"), const_cast<LPOLESTR>(u"a")};
  DISPID ids[2];
  // The member id is still filled in; only the parameter name gets DISPID_UNKNOWN, and the call
  // fails as a whole.
  EXPECT_EQ(calc->GetIDsOfNames(GUID_NULL, withParam, 2, 0, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 1);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
}

TEST(Dispatch, InvokeTakesArgumentsLastFirstAndGivesTheResult) {
  // The scope sits outside the block, so LiveBlocks runs after calc and result are destroyed.
  platform::TaskMemoryScope scope;
  {
    auto calc = platform::MakeComObject<Calc>();
    VariantHolder result;
    EXPECT_EQ(CallByName(calc.Get(), u"Add", {VariantHolder(LONG{1}), VariantHolder(LONG{2})}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 12);
    // Arguments are converted to the parameter types.
    EXPECT_EQ(CallByName(calc.Get(), u"Add", {VariantHolder(u"3"), VariantHolder(4.0)}, &result), S_OK);
    // "3" converts to 3 and 4.0 to 4, giving 3 * 10 + 4.
    EXPECT_EQ(result.lVal, 34);
    // LONG 2 converts to the double 2.0, which is above 1.
    EXPECT_EQ(CallByName(calc.Get(), u"Describe", {VariantHolder(u"gear"), VariantHolder(LONG{2})}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(platform::BstrView(result.bstrVal), u"gear big");
    EXPECT_EQ(CallByName(calc.Get(), u"Count", {}, &result, DISPATCH_PROPERTYGET), S_OK);
    EXPECT_EQ(result.lVal, 5);
    // A result nobody takes is freed.
    EXPECT_EQ(CallByName(calc.Get(), u"Describe", {VariantHolder(u"x"), VariantHolder(1.0)}, nullptr), S_OK);
  }
  // Every BSTR made in the block, the discarded one included, has been freed.
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

TEST(Dispatch, ByReferenceArgumentsReachTheCallersVariable) {
  auto calc = platform::MakeComObject<Calc>();
  LONG count = 10;
  VARIANT byref;
  // The argument points at count, so Count's += writes into the caller's variable: 10 + 5.
  byref.vt = VT_BYREF | VT_I4;
  byref.plVal = &count;
  DISPPARAMS params{&byref, nullptr, 1, 0};
  // Count declares no parameters, yet one by-reference argument is accepted and takes its out
  // value; the result pointer is null.
  EXPECT_EQ(calc->Invoke(3, GUID_NULL, 0, DISPATCH_PROPERTYGET, &params, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(count, 15);
}

TEST(Dispatch, BadCallsAreRefusedWithTheirReasons) {
  auto calc = platform::MakeComObject<Calc>();
  VariantHolder result;
  UINT argError = 99;
  // One argument for two parameters.
  EXPECT_EQ(CallByName(calc.Get(), u"Add", {VariantHolder(LONG{1})}, &result), DISP_E_BADPARAMCOUNT);
  // Too many arguments are refused just like too few.
  EXPECT_EQ(CallByName(calc.Get(), u"Add", {VariantHolder(LONG{1}), VariantHolder(LONG{2}), VariantHolder(LONG{3}), VariantHolder(LONG{4})},
                       &result),
            DISP_E_BADPARAMCOUNT);
  // This text does not convert to VT_I4.
  EXPECT_EQ(CallByName(calc.Get(), u"Add", {VariantHolder(u"not a number"), VariantHolder(LONG{2})}, &result,
                       DISPATCH_METHOD, &argError),
            DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argError, 1u);  // the first argument sits last in rgvarg
  // No member has DISPID 77.
  EXPECT_EQ(calc->Invoke(77, GUID_NULL, 0, DISPATCH_METHOD, nullptr, &result, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(calc->Invoke(5, GUID_NULL, 0, DISPATCH_METHOD, nullptr, &result, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);  // described, not callable
  // Count exists only as a property get, so a put is refused as member not found.
  EXPECT_EQ(calc->Invoke(3, GUID_NULL, 0, DISPATCH_PROPERTYPUT, nullptr, &result, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  // An exception in the member does not cross Invoke.
  EXCEPINFO info{};
  // Fail throws; Invoke returns DISP_E_EXCEPTION and fills info.
  EXPECT_EQ(calc->Invoke(4, GUID_NULL, 0, DISPATCH_METHOD, nullptr, &result, &info, nullptr), DISP_E_EXCEPTION);
  EXPECT_EQ(info.scode, E_ABORT);
}

TEST(TypeInfo, DescribesTheTableAndLoadsByModuleFile) {
  platform::TaskMemoryScope scope;
  {
    // A library that holds only the Calc table.
    platform::TypeLibraryEntry lib{GUID{0x11, 2, 3, {4}}, u"CALCLib", u"Calc 1.0 Type Library", 14, 0, {CalcTable()}};
    // Ties the library to a module path, which LoadTypeLib then looks up.
    platform::RegisterTypeLibrary(u"C:\\P\\bin\\calc.dll", lib);

    ComPtr<ITypeLib> loaded;
    // An unregistered path cannot load.
    EXPECT_EQ(LoadTypeLib(u"C:\\P\\bin\\other.dll", loaded.Put()), TYPE_E_CANTLOADLIBRARY);
    // The registered path matches without regard to case.
    ASSERT_EQ(LoadTypeLib(u"c:\\p\\BIN\\calc.dll", loaded.Put()), S_OK);
    ComPtr<ITypeInfo> info;
    // Only ICalc is described, not IDispatch.
    EXPECT_EQ(loaded->GetTypeInfoOfGuid(IID_IDispatch, info.Put()), TYPE_E_ELEMENTNOTFOUND);
    ASSERT_EQ(loaded->GetTypeInfoOfGuid(IID_ICalc, info.Put()), S_OK);
    ComPtr<ITypeInfo2> info2;
    EXPECT_EQ(info.As(info2), S_OK);

    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, IID_ICalc);
    // One function description per table row, the uncallable row included.
    ASSERT_EQ(attr->cFuncs, 5);
    std::vector<std::pair<DISPID, std::u16string>> members;
    for (UINT i = 0; i < attr->cFuncs; ++i) {
      FUNCDESC* desc = nullptr;
      ASSERT_EQ(info->GetFuncDesc(i, &desc), S_OK);
      BSTR name = nullptr;
      ASSERT_EQ(info->GetDocumentation(desc->memid, &name, nullptr, nullptr, nullptr), S_OK);
      members.emplace_back(desc->memid, platform::BstrView(name));
      if (desc->memid == 2) {
        ASSERT_EQ(desc->cParams, 2);
        // Index 1 is Describe's second parameter, the double.
        EXPECT_EQ(desc->lprgelemdescParam[1].tdesc.vt, VT_R8);
      }
      // Freed on each pass so the leak check at the end holds.
      SysFreeString(name);
      info->ReleaseFuncDesc(desc);
    }
    info->ReleaseTypeAttr(attr);
    // Descriptions come in table order: index 0 is Add, and index 2 is Count.
    EXPECT_EQ(members[0], (std::pair<DISPID, std::u16string>{1, u"Add"}));
    EXPECT_EQ(members[2], (std::pair<DISPID, std::u16string>{3, u"Count"}));
    platform::UnregisterTypeLibrary(u"C:\\P\\bin\\calc.dll");
    // Once unregistered, the same path no longer loads.
    EXPECT_EQ(LoadTypeLib(u"C:\\P\\bin\\calc.dll", loaded.Put()), TYPE_E_CANTLOADLIBRARY);
  }
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

}  // namespace
