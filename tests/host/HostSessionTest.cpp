// The host's side of a session: the plug-in registry that connections fill,
// and the named-selection manager whose events reach the advised sinks.
#include <gtest/gtest.h>

#include <vector>

#include "host/ClassIds.h"
#include "host/HostConnection.h"
#include "host/HostPlugInEntry.h"
#include "host/HostPlugInList.h"
#include "host/HostPluginRegistry.h"
#include "host/INSManagerEvents.h"
#include "host/IOrvBSTRColl.h"
#include "host/IPmPlugIn.h"
#include "host/NamedSelectionManager.h"
#include "platform/ComObject.h"
#include "platform/ConnectionPoint.h"
#include "platform/Process.h"
#include "sim/host/Recorder.h"
#include "sim/host/RecordingSelectionManager.h"
#include "tests/host/HostTestSupport.h"

namespace {

using hosttest::Create;

// A plug-in that does nothing: the registry only keeps it.
class IdlePlugIn : public platform::ComObject<IdlePlugIn, IPmPlugIn> {
 public:
  // The late-bound methods answer E_NOTIMPL, and the plug-in methods report success without
  // writing their out-values, since these tests never call them.
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }
  HRESULT Initialize(IUnknown*, IUnknown*) override { return S_OK; }
  HRESULT Terminate() override { return S_OK; }
  HRESULT GetAssembly(BSTR, IUnknown*) override { return S_OK; }
  HRESULT ActiveDocument(BSTR*) override { return S_OK; }
  HRESULT IsAlive(LONG*) override { return S_OK; }
  HRESULT SelectiveUpdate(BSTR, IUnknown*, IUnknown*) override { return S_OK; }
  HRESULT ProcessId(ULONG*) override { return S_OK; }
  HRESULT ConvertAssembly(BSTR, eOutputFileType, BSTR*) override { return S_OK; }
  HRESULT Cancel() override { return S_OK; }
};

// Reads the registry's list entry by entry and returns the names in list order; the equality
// checks depend on that order.
std::vector<std::u16string> Names(HostPluginRegistry* registry) {
  ComPtr<HostPlugInList> list;
  EXPECT_EQ(registry->GetPlugIns(list.Put()), S_OK);
  LONG count = 0;
  EXPECT_EQ(list->GetCount(&count), S_OK);
  std::vector<std::u16string> names;
  // The list is indexed from 1, so i runs 1..count; a count of 0 leaves the vector empty.
  for (LONG i = 1; i <= count; ++i) {
    ComPtr<HostPlugInEntry> entry;
    BstrHolder name;
    EXPECT_EQ(list->GetItem(i, entry.Put()), S_OK);
    EXPECT_EQ(entry->GetName(name.Put()), S_OK);
    names.push_back(name.ToU16String());
  }
  return names;
}

TEST(HostPluginRegistry, ConnectionsRegisterAndProcessesLeave) {
  simhost::Recorder host;
  // An entry for process 12 is seeded before the registry is made, and it is listed ahead of the
  // entry the connection adds.
  host.AddPlugInEntry(u"Other[12]", 12);
  auto registry = Create<HostPluginRegistry>(CLSID_HostPluginRegistry);
  auto connection = Create<HostConnection>(CLSID_HostConnection);
  ComPtr<IdlePlugIn> plugIn = platform::MakeComObject<IdlePlugIn>();
  // A null plug-in is refused with E_POINTER, and the two names checked next show it added no
  // entry.
  EXPECT_EQ(connection->Connect(nullptr, BstrHolder(u"ProEngineer")), E_POINTER);
  ASSERT_EQ(connection->Connect(plugIn.Get(), BstrHolder(u"ProEngineer")), S_OK);
  EXPECT_EQ(Names(registry.Get()), (std::vector<std::u16string>{u"Other[12]", u"ProEngineer"}));
  // A lookup by u"ProEng" yields the very plug-in object the connection was given.
  EXPECT_EQ(host.PlugIn(u"ProEng").Get(), static_cast<IPmPlugIn*>(plugIn.Get()));

  // Releasing process 12 drops only the seeded entry; the connection's entry stays until
  // Disconnect.
  ASSERT_EQ(registry->ReleaseProcess(12), S_OK);
  EXPECT_EQ(Names(registry.Get()), (std::vector<std::u16string>{u"ProEngineer"}));
  ASSERT_EQ(connection->Disconnect(), S_OK);
  EXPECT_TRUE(Names(registry.Get()).empty());
  // After Disconnect the recorder holds no plug-in, marks the first connection disconnected and
  // lists 12 as the only released process.
  EXPECT_EQ(host.PlugIn(), nullptr);
  EXPECT_TRUE(host.Data().connections.at(0).disconnected);
  EXPECT_EQ(host.Data().releasedProcesses, (std::vector<ULONG>{12}));
}

// The connection's entry belongs to the test's own process, so releasing GetCurrentProcessId()
// removes it with no Disconnect.
TEST(HostPluginRegistry, ReleasingTheConnectedProcessDropsItsEntry) {
  simhost::Recorder host;
  auto registry = Create<HostPluginRegistry>(CLSID_HostPluginRegistry);
  auto connection = Create<HostConnection>(CLSID_HostConnection);
  ComPtr<IdlePlugIn> plugIn = platform::MakeComObject<IdlePlugIn>();
  ASSERT_EQ(connection->Connect(plugIn.Get(), BstrHolder(u"ProEngineer")), S_OK);
  ASSERT_EQ(registry->ReleaseProcess(GetCurrentProcessId()), S_OK);
  EXPECT_TRUE(Names(registry.Get()).empty());
}

// An events sink that records what it gets and answers the selection check.
class RecordingSink : public platform::ComObject<RecordingSink, _INSManagerEvents> {
 public:
  // One Invoke as received: its dispid and its BSTR arguments in the order the caller gave them.
  struct Call {
    DISPID id;
    std::vector<std::u16string> texts;
  };
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  // Records the call and answers any by-reference long with 3, which is how the selection check
  // below gets its count.
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override {
    Call call{id, {}};
    // Arguments arrive last first.
    for (UINT i = params->cArgs; i-- > 0;) {
      VARIANT& arg = params->rgvarg[i];
      if (arg.vt == VT_BSTR) call.texts.push_back(std::u16string(platform::BstrView(arg.bstrVal)));
      // Writes through the pointer the event passes, so the caller reads 3 after the call.
      if (arg.vt == (VT_BYREF | VT_I4)) *arg.plVal = 3;
    }
    calls.push_back(call);
    return S_OK;
  }
  std::vector<Call> calls;
};

TEST(HostSelectionManager, EventsReachTheAdvisedSink) {
  simhost::Recorder host;
  auto manager = Create<NamedSelectionManager>(CLSID_NamedSelectionManager);
  ComPtr<RecordingSink> sink = platform::MakeComObject<RecordingSink>();
  DWORD cookie = 0;
  // Advising the sink is what brings host.Manager() into being, checked next with exactly one
  // sink.
  ASSERT_EQ(platform::AdviseSink(manager.Get(), sink->GetUnknown(), IID__INSManagerEvents, &cookie), S_OK);
  ASSERT_NE(host.Manager(), nullptr);
  EXPECT_EQ(host.Manager()->SinkCount(), 1u);

  // Starting from -999 shows that the 3 read afterwards came from the sink's answer.
  LONG count = -999;
  ASSERT_EQ(host.CheckSelection(count), S_OK);
  EXPECT_EQ(count, 3);
  // The sink gets "old" and "new" reversed in rgvarg and restores them, so texts match the order
  // given here.
  ASSERT_EQ(host.FireManagerEvent(_INSManagerEvents::DispidOnRename,
                                  {VariantHolder(u"old"), VariantHolder(u"new")}),
            S_OK);
  // Two calls: the selection check first, then the rename.
  ASSERT_EQ(sink->calls.size(), 2u);
  EXPECT_EQ(sink->calls[0].id, _INSManagerEvents::DispidOnCheckSelection);
  EXPECT_EQ(sink->calls[1].id, _INSManagerEvents::DispidOnRename);
  EXPECT_EQ(sink->calls[1].texts, (std::vector<std::u16string>{u"old", u"new"}));

  // Unadvising with the cookie from AdviseSink takes the sink count back to 0.
  ASSERT_EQ(platform::UnadviseSink(manager.Get(), IID__INSManagerEvents, cookie), S_OK);
  EXPECT_EQ(host.Manager()->SinkCount(), 0u);
}

TEST(HostSelectionManager, RecordsCallsAndKeepsTheNameList) {
  simhost::Recorder host;
  auto manager = Create<NamedSelectionManager>(CLSID_NamedSelectionManager);
  // Open, SetBusy and ShowMessage are recorded; the name-list calls below are not part of
  // managerCalls.
  ASSERT_EQ(manager->Open(1), S_OK);
  ASSERT_EQ(manager->SetBusy(0), S_OK);
  ASSERT_EQ(manager->ShowMessage(BstrHolder(u"Nothing is selected.")), S_OK);
  ComPtr<IOrvBSTRColl> names;
  ASSERT_EQ(manager->GetNameList(names.Put()), S_OK);
  ASSERT_EQ(names->Add(BstrHolder(u"A")), S_OK);
  ASSERT_EQ(names->Add(BstrHolder(u"B")), S_OK);
  LONG index = -1;
  // FindItem is one-based and case-sensitive: "B" is found at 2, while "b" gives S_FALSE and
  // resets index to 0.
  EXPECT_EQ(names->FindItem(BstrHolder(u"B"), &index), S_OK);
  EXPECT_EQ(index, 2);
  EXPECT_EQ(names->FindItem(BstrHolder(u"b"), &index), S_FALSE);
  EXPECT_EQ(index, 0);
  // Names added through the collection show up in the recorder's own list in the order added.
  EXPECT_EQ(host.Manager()->Names(), (std::vector<std::u16string>{u"A", u"B"}));

  // Close is set to fail, returns E_FAIL, and the count of 3 shows the failed Close added no
  // record.
  host.Faults().FailOnce("NamedSelectionManager::Close", 1);
  EXPECT_EQ(manager->Close(), E_FAIL);
  const auto& calls = host.Data().managerCalls;
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].operation, "Open");
  EXPECT_EQ(calls[0].value, 1);
  EXPECT_EQ(calls[2].text, u"Nothing is selected.");
}

}  // namespace

namespace {

// The name list is a dual interface: a late-bound caller reaches it too.
TEST(HostSelectionManager, NameListAnswersLateBoundCalls) {
  // The name list answers through IDispatch: "Add" maps to DispidAdd, invoking it adds an item,
  // and the Count property then reads 1.
  simhost::Recorder host;
  auto manager = hosttest::Create<NamedSelectionManager>(CLSID_NamedSelectionManager);
  ComPtr<IOrvBSTRColl> names;
  ASSERT_EQ(manager->GetNameList(names.Put()), S_OK);
  ComPtr<IDispatch> dispatch;
  ASSERT_EQ(names.As(dispatch), S_OK);
  const char16_t* name = u"Add";
  DISPID id = 0;
  // const_cast only fits the signature, which takes a non-const LPOLESTR*; the name is only read.
  ASSERT_EQ(dispatch->GetIDsOfNames(GUID_NULL, const_cast<LPOLESTR*>(&name), 1, 0, &id), S_OK);
  EXPECT_EQ(id, IOrvBSTRColl::DispidAdd);
  VariantHolder arg(u"Face1");
  // The fields are rgvarg, rgdispidNamedArgs, cArgs and cNamedArgs: one positional argument and no
  // named ones.
  DISPPARAMS params{&arg, nullptr, 1, 0};
  ASSERT_EQ(dispatch->Invoke(id, GUID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
  VariantHolder count;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  // A property get with no arguments; the result comes back in count as a VT_I4.
  ASSERT_EQ(dispatch->Invoke(IOrvBSTRColl::DispidCount, GUID_NULL, 0, DISPATCH_PROPERTYGET, &none, &count,
                             nullptr, nullptr),
            S_OK);
  EXPECT_EQ(count.vt, VT_I4);
  EXPECT_EQ(count.lVal, 1);
}

}  // namespace
