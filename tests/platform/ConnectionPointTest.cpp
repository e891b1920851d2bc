#include "platform/ConnectionPoint.h"

#include <gtest/gtest.h>

#include "platform/Bstr.h"
#include "platform/DispInvoke.h"
#include "platform/EventSink.h"

namespace {

// An events interface, as a dispatch interface.
struct _ISampleEvents : IDispatch {};

}  // namespace
QX_DECLARE_IID(_ISampleEvents, 0x7C1D2E3F, 0x4A5B, 0x6C7D, 0x8E, 0x9F, 0xA0, 0xB1, 0xC2, 0xD3, 0xE4, 0xF5);

namespace {

// A source of events, as the host's manager is.
class Source : public platform::ComObject<Source, IConnectionPointContainer> {
 public:
  Source() { points_.Add(IidOf<_ISampleEvents>()); }
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** p) override { return points_.EnumConnectionPoints(p); }
  HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** p) override { return points_.FindConnectionPoint(iid, p); }
  platform::ConnectionPoint& Events() { return *points_.Find(IID__ISampleEvents); }

 private:
  platform::ConnectionPointTable points_{this};
};

// A receiver with an event sink as a member, as the named-selection link has.
class Receiver : public platform::ComObject<Receiver, IUnknown> {
 public:
  Receiver() {
    sink_.On(1, platform::MakeInvoker<&Receiver::OnRename>());
    sink_.On(2, platform::MakeInvoker<&Receiver::OnCount>());
    sink_.On(3, platform::MakeInvoker<&Receiver::OnClose>());
  }
  HRESULT OnRename(BSTR from, BSTR to) {
    log += std::u16string(platform::BstrView(from)) + u">" + std::u16string(platform::BstrView(to)) + u";";
    return E_FAIL;  // events have no result
  }
  HRESULT OnCount(LONG* count) {
    *count = 3;
    return S_OK;
  }
  HRESULT OnClose() {
    sink_.Unadvise();  // during the event
    log += u"closed;";
    return S_OK;
  }
  platform::EventSink& Sink() { return sink_; }
  ULONG Count() {
    AddRef();
    return Release();
  }
  std::u16string log;

 private:
  platform::EventSink sink_{IID__ISampleEvents, this, GetUnknown()};
};

TEST(ConnectionPoint, AdviseFireUnadvise) {
  auto source = platform::MakeComObject<Source>();
  auto receiver = platform::MakeComObject<Receiver>();
  ASSERT_EQ(receiver->Sink().Advise(source.Get()), S_OK);
  EXPECT_EQ(receiver->Sink().Advise(source.Get()), CONNECT_E_ADVISELIMIT);  // subscribed once
  EXPECT_EQ(source->Events().SinkCount(), 1u);
  EXPECT_EQ(receiver->Count(), 2u);  // the source holds the receiver through its sink

  EXPECT_EQ(source->Events().Fire(1, {VariantHolder(u"old"), VariantHolder(u"new")}), S_OK);
  EXPECT_EQ(receiver->log, u"old>new;");
  // An unknown event is answered without effect; a wrong argument is reported.
  EXPECT_EQ(source->Events().Fire(42), S_OK);
  EXPECT_EQ(source->Events().Fire(1, {VariantHolder(u"only one")}), DISP_E_BADPARAMCOUNT);

  // A count passed by reference comes back.
  LONG count = 0;
  VARIANT byref;
  byref.vt = VT_BYREF | VT_I4;
  byref.plVal = &count;
  DISPPARAMS params{&byref, nullptr, 1, 0};
  ComPtr<IDispatch> sink;
  ASSERT_EQ(receiver->Sink().QueryInterface(IID__ISampleEvents, sink.PutVoid()), S_OK);
  EXPECT_EQ(sink->Invoke(2, GUID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(count, 3);
  sink.Reset();

  // A sink may leave while its event is being fired.
  EXPECT_EQ(source->Events().Fire(3), S_OK);
  EXPECT_EQ(receiver->log, u"old>new;closed;");
  EXPECT_FALSE(receiver->Sink().IsAdvised());
  EXPECT_EQ(source->Events().SinkCount(), 0u);
  EXPECT_EQ(receiver->Count(), 1u);
  EXPECT_EQ(source->Events().Fire(1, {VariantHolder(u"a"), VariantHolder(u"b")}), S_OK);
  EXPECT_EQ(receiver->log, u"old>new;closed;");
  EXPECT_EQ(receiver->Sink().Unadvise(), S_OK);
}

TEST(ConnectionPoint, RefusalsAndLookUps) {
  auto source = platform::MakeComObject<Source>();
  ComPtr<IConnectionPoint> point;
  EXPECT_EQ(source->FindConnectionPoint(IID_IDispatch, point.Put()), CONNECT_E_NOCONNECTION);
  ASSERT_EQ(source->FindConnectionPoint(IID__ISampleEvents, point.Put()), S_OK);
  IID iid{};
  EXPECT_EQ(point->GetConnectionInterface(&iid), S_OK);
  EXPECT_EQ(iid, IID__ISampleEvents);
  ComPtr<IConnectionPointContainer> container;
  EXPECT_EQ(point->GetConnectionPointContainer(container.Put()), S_OK);
  EXPECT_EQ(static_cast<IUnknown*>(container.Get()), source->GetUnknown());

  // An object that does not answer the events interface cannot connect.
  DWORD cookie = 5;
  EXPECT_EQ(point->Advise(source->GetUnknown(), &cookie), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(cookie, 0u);
  EXPECT_EQ(point->Unadvise(12345), CONNECT_E_NOCONNECTION);

  auto receiver = platform::MakeComObject<Receiver>();
  ASSERT_EQ(receiver->Sink().Advise(source.Get()), S_OK);
  ComPtr<IEnumConnections> connections;
  ASSERT_EQ(point->EnumConnections(connections.Put()), S_OK);
  CONNECTDATA data[2];
  ULONG fetched = 0;
  EXPECT_EQ(connections->Next(2, data, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 1u);
  data[0].pUnk->Release();
  connections.Reset();
  EXPECT_EQ(receiver->Sink().Unadvise(), S_OK);
}

}  // namespace
