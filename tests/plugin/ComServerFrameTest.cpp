#include <gtest/gtest.h>

#include <thread>

#include "ShellFixture.h"
#include "host/ClassIds.h"
#include "host/IPmCADController.h"
#include "host/TypeLibrary.h"
#include "platform/ClassFactory.h"
#include "platform/Module.h"
#include "platform/Process.h"
#include "platform/Storage.h"
#include "platform/TaskMemory.h"
#include "platform/TypeTable.h"
#include "platform/VariantHolder.h"
#include "plugin/ComModule.h"
#include "plugin/ModuleExports.h"
#include "plugin/OrvComTypeInfoHolder.h"

namespace {

class ComServerFrameTest : public ShellTest {
 public:
  // A plug-in object as the host makes it: through the exported entry.
  static ComPtr<IPmPlugIn> CreatePlugIn() {
    ComPtr<IClassFactory> factory;
    EXPECT_EQ(DllGetClassObject(CLSID_QXPlugInObjectPE, IID_IClassFactory, factory.PutVoid()), S_OK);
    ComPtr<IPmPlugIn> plugIn;
    if (factory) {
      EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPmPlugIn, plugIn.PutVoid()), S_OK);
    }
    return plugIn;
  }
  static HRESULT IdOf(IDispatch* object, std::u16string name, DISPID* id) {
    LPOLESTR names[] = {name.data()};
    return object->GetIDsOfNames(GUID_NULL, names, 1, 0, id);
  }
};

TEST_F(ComServerFrameTest, OnlyThePlugInClassIsServed) {
  ComPtr<IClassFactory> factory;
  EXPECT_EQ(DllGetClassObject(CLSID_HostModel, IID_IClassFactory, factory.PutVoid()), CLASS_E_CLASSNOTAVAILABLE);
  EXPECT_FALSE(factory);
  ASSERT_EQ(DllGetClassObject(CLSID_QXPlugInObjectPE, IID_IClassFactory, factory.PutVoid()), S_OK);
  // The factory is made once and kept.
  ComPtr<IClassFactory> again;
  ASSERT_EQ(DllGetClassObject(CLSID_QXPlugInObjectPE, IID_IClassFactory, again.PutVoid()), S_OK);
  EXPECT_EQ(factory.Get(), again.Get());

  ComPtr<IPmCADController> controller;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPmCADController, controller.PutVoid()), S_OK);
  ComPtr<IPmPlugIn> plugIn;
  EXPECT_EQ(controller->QueryInterface(IID_IPmPlugIn, plugIn.PutVoid()), S_OK);
  ComPtr<IUnknown> outer;
  EXPECT_EQ(factory->CreateInstance(plugIn.Get(), IID_IUnknown, outer.PutVoid()), CLASS_E_NOAGGREGATION);
  // A settings object the host cannot make fails the creation with its result.
  host->Faults().FailOnce("HostSettings::Create", host->Faults().Calls("HostSettings::Create") + 1, E_ACCESSDENIED);
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IPmPlugIn, plugIn.PutVoid()), E_ACCESSDENIED);
  // The module stays loaded, also with nothing alive.
  controller = nullptr;
  factory = nullptr;
  again = nullptr;
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
}

TEST_F(ComServerFrameTest, TheCoClassIsListedForTheRuntimeInItsTaskMemory) {
  platform::TaskMemoryScope memory;
  ULONG count = 7;
  BSTR* progIds = nullptr;
  CLSID** classIds = nullptr;
  ASSERT_EQ(DllRegisteredCoClasses(&count, &progIds, &classIds), S_OK);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(std::u16string_view(progIds[0]), u"QXPlugInPE.QXPlugInObject.182");
  EXPECT_EQ(*classIds[0], CLSID_QXPlugInObjectPE);
  // The caller owns the arrays and what they hold.
  EXPECT_EQ(memory.LiveBlocks(), 4u);
  SysFreeString(progIds[0]);
  OrvCoTaskMemFree(classIds[0]);
  OrvCoTaskMemFree(progIds);
  OrvCoTaskMemFree(classIds);
  EXPECT_EQ(memory.LiveBlocks(), 0u);

  // An allocation that fails lists nothing and keeps nothing: the ProgID, the
  // class-id copy, then each array.
  for (std::uint64_t k = 1; k <= 4; ++k) {
    platform::AllocationFailure failure(k);
    ASSERT_EQ(DllRegisteredCoClasses(&count, &progIds, &classIds), S_OK);
    EXPECT_EQ(count, 0u) << k;
    EXPECT_EQ(progIds, nullptr);
    EXPECT_EQ(memory.LiveBlocks(), 0u) << k;
  }

  ULONG runtimeCount = 7;
  CLSID** runtimeIds = reinterpret_cast<CLSID**>(&runtimeCount);
  GUID** categories = reinterpret_cast<GUID**>(&runtimeCount);
  EXPECT_EQ(DllRuntimeRegisteredCoClasses(&runtimeCount, &runtimeIds, &categories), S_OK);
  EXPECT_EQ(runtimeCount, 0u);
  EXPECT_EQ(runtimeIds, reinterpret_cast<CLSID**>(&runtimeCount));  // untouched
  EXPECT_EQ(categories, reinterpret_cast<GUID**>(&runtimeCount));
  EXPECT_EQ(IID_IOrvStorage, IID_IStorage);
}

TEST_F(ComServerFrameTest, NamesResolveByTheCacheThenByTheTypeInformation) {
  ComPtr<IPmPlugIn> plugIn = CreatePlugIn();
  ASSERT_TRUE(plugIn);
  DISPID id = 0;
  UINT count = 0;
  EXPECT_EQ(plugIn->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(IdOf(plugIn.Get(), u"GetAssembly", &id), S_OK);
  EXPECT_EQ(id, 3);
  // Not in the cache as written: the type information ignores the case.
  id = 0;
  EXPECT_EQ(IdOf(plugIn.Get(), u"getassembly", &id), S_OK);
  EXPECT_EQ(id, 3);
  EXPECT_EQ(IdOf(plugIn.Get(), u"ConvertAssembly", &id), S_OK);
  EXPECT_EQ(id, 8);
  EXPECT_EQ(IdOf(plugIn.Get(), u"Cancel", &id), DISP_E_UNKNOWNNAME);  // reached through the table only
  std::u16string a = u"GetAssembly", b = u"ActiveDocument";
  LPOLESTR two[] = {a.data(), b.data()};
  DISPID ids[2] = {};
  EXPECT_EQ(plugIn->GetIDsOfNames(GUID_NULL, two, 2, 0, ids), DISP_E_UNKNOWNNAME);  // the second is no parameter
  ComPtr<ITypeInfo> info;
  ASSERT_EQ(plugIn->GetTypeInfo(5, 0, info.Put()), S_OK);  // any index
  EXPECT_TRUE(info);

  // The controller face is not in the type library.
  ComPtr<IPmCADController> controller;
  ASSERT_EQ(plugIn->QueryInterface(IID_IPmCADController, controller.PutVoid()), S_OK);
  EXPECT_EQ(IdOf(controller.Get(), u"LaunchCAD", &id), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(controller->GetTypeInfo(0, 0, info.Put()), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_FALSE(info);
  DISPPARAMS none{};
  EXPECT_EQ(controller->Invoke(1, GUID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
            TYPE_E_ELEMENTNOTFOUND);
  // The v-table is unaffected.
  EXPECT_EQ(controller->CADControllerNoOp(), S_OK);

  // A library whose names differ only in case, and one name twice, tells the
  // cache's answer (exact, last entry) from the type information's (first
  // entry, any case).
  ComModule::Instance().TypeLibraryFile();  // the module's own library stays under the module's name
  const std::u16string file = u"C:\\cases\\m.dll";
  platform::OverrideModuleFileName(file);
  const IID iid{0x5ca1e, 1, 2, {3}};
  const GUID libid{0x5ca1e, 4, 5, {6}};
  platform::RegisterTypeLibrary(file, {libid, u"CasesLib", u"", 1, 0,
                                       {{iid,
                                         u"ICases",
                                         {{u"Size", 1, INVOKE_FUNC, {}, VT_EMPTY, nullptr},
                                          {u"SIZE", 2, INVOKE_FUNC, {}, VT_EMPTY, nullptr},
                                          {u"Size", 3, INVOKE_FUNC, {}, VT_EMPTY, nullptr}}}}});
  OrvComTypeInfoHolder holder(iid, libid);
  const struct {
    std::vector<std::u16string> names;
    HRESULT result;
    DISPID first;
  } cases[] = {
      {{u"SIZE"}, S_OK, 2},
      {{u"Size"}, S_OK, 3},
      {{u"size"}, S_OK, 1},
      {{u"SIZE", u"value"}, DISP_E_UNKNOWNNAME, 1},  // more than one name: the type information only
  };
  for (const auto& c : cases) {
    std::vector<std::u16string> names = c.names;
    std::vector<LPOLESTR> pointers;
    for (std::u16string& name : names) pointers.push_back(name.data());
    std::vector<DISPID> found(names.size(), 0);
    EXPECT_EQ(holder.GetIDsOfNames(pointers.data(), static_cast<UINT>(names.size()), 0, found.data()), c.result)
        << c.names.size() << " names from " << std::string(names[0].begin(), names[0].end());
    EXPECT_EQ(found[0], c.first) << std::string(names[0].begin(), names[0].end());
  }
  holder.Cleanup();
  platform::UnregisterTypeLibrary(file);
  platform::OverrideModuleFileName(u"");
}

TEST_F(ComServerFrameTest, LateBoundCallsReachTheObject) {
  ComPtr<IPmPlugIn> plugIn = CreatePlugIn();
  ASSERT_TRUE(plugIn);
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(plugIn->QueryInterface(IID_IDispatch, dispatch.PutVoid()), S_OK);
  DISPID id = 0;
  ASSERT_EQ(IdOf(dispatch.Get(), u"ProcessId", &id), S_OK);
  DISPPARAMS none{};
  VariantHolder result;
  ASSERT_EQ(dispatch->Invoke(id, GUID_NULL, 0, DISPATCH_PROPERTYGET, &none, &result, nullptr, nullptr), S_OK);
  EXPECT_EQ(result.vt, VT_UI4);
  EXPECT_EQ(result.ulVal, GetCurrentProcessId());
  VariantHolder alive;
  ASSERT_EQ(dispatch->Invoke(IPmPlugIn::DispidIsAlive, GUID_NULL, 0, DISPATCH_PROPERTYGET, &none, &alive, nullptr,
                             nullptr),
            S_OK);
  EXPECT_EQ(alive.lVal, 1);
  EXPECT_EQ(dispatch->Invoke(IPmPlugIn::DispidTerminate, GUID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr,
                             nullptr),
            S_OK);
}

TEST_F(ComServerFrameTest, ATypeLibraryThatCannotBeLoadedFailsOnlyLateBinding) {
  OrvComTypeInfoHolder holder(IID_IPmPlugIn, LIBID_QXPLUGINPELib);
  std::u16string name = u"Terminate";
  LPOLESTR names[] = {name.data()};
  DISPID id = 0;
  ComModule::Instance().TypeLibraryFile();  // the resource is known under the module's name
  platform::OverrideModuleFileName(u"C:\\elsewhere\\m.dll");
  EXPECT_EQ(holder.GetIDsOfNames(names, 1, 0, &id), TYPE_E_CANTLOADLIBRARY);
  // Tried again on the next call.
  platform::OverrideModuleFileName(u"");
  EXPECT_EQ(holder.GetIDsOfNames(names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, 2);
  holder.Cleanup();
}

// The first late-bound calls may arrive on several threads at once; each
// finds the loaded information whole.
TEST_F(ComServerFrameTest, ConcurrentFirstCallsAllResolve) {
  OrvComTypeInfoHolder holder(IID_IPmPlugIn, LIBID_QXPLUGINPELib);
  std::vector<std::thread> threads;
  std::vector<DISPID> ids(8, 0);
  for (std::size_t t = 0; t < ids.size(); ++t) {
    threads.emplace_back([&, t] {
      std::u16string name = u"SelectiveUpdate";
      LPOLESTR names[] = {name.data()};
      holder.GetIDsOfNames(names, 1, 0, &ids[t]);
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(ids, std::vector<DISPID>(ids.size(), 6));
  holder.Cleanup();
}

}  // namespace
