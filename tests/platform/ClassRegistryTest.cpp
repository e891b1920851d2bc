/*
 * Registers a test class under a class id and a ProgID before each test, and removes it and any
 * injected failures afterwards, so no state carries into the next test. The tests create it
 * through three creation entries, look up its ProgID, and ask its class factory to aggregate,
 * which it refuses. They also inject creation failures by count. A second class aggregates the
 * free-threaded marshaler, both to check that its IMarshal leads back to the outer object and to
 * check reference counts across answered interfaces.
 */
#include "platform/ClassRegistry.h"

#include <gtest/gtest.h>

#include "platform/FreeThreadedMarshaler.h"

namespace {

struct IWidget : IUnknown {
  virtual int Value() = 0;
};

}  // namespace
QX_DECLARE_IID(IWidget, 0x2B3C4D5E, 0x6F70, 0x8192, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7, 0xF8, 0x09, 0x1A);

namespace {

constexpr CLSID kWidget{0x3C4D5E6F, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};

class Widget : public platform::ComObject<Widget, IWidget> {
 public:
  int Value() override { return 42; }
};

class Classes : public ::testing::Test {
 protected:
  void SetUp() override { platform::ClassRegistry::Register(kWidget, platform::CreatorOf<Widget>(), u"Test.Widget.1"); }
  // Clearing failures here matters because a test may leave an injected failure armed.
  void TearDown() override {
    platform::ClassRegistry::Unregister(kWidget);
    platform::ClassRegistry::ClearFailures();
  }
};

TEST_F(Classes, CreatesRegisteredClassesThroughEveryEntry) {
  ComPtr<IWidget> a, b, c;
  EXPECT_EQ(CoCreateInstance(kWidget, nullptr, CLSCTX_ALL, IID_IWidget, a.PutVoid()), S_OK);
  EXPECT_EQ(OrvAtlCoCreateInstance(kWidget, nullptr, CLSCTX_INPROC_SERVER, b), S_OK);
  // Each entry creates its own instance, so a and b differ and the registry counts three
  // creations.
  EXPECT_EQ(Orv::Corelink::CoCreateInstance(kWidget, nullptr, 23, IID_IWidget, c.PutVoid()), S_OK);
  EXPECT_EQ(a->Value(), 42);
  EXPECT_NE(a.Get(), b.Get());
  EXPECT_EQ(platform::ClassRegistry::CreationCount(kWidget), 3u);

  CLSID found{};
  EXPECT_EQ(CLSIDFromProgID(u"Test.Widget.1", &found), S_OK);
  EXPECT_EQ(found, kWidget);
  EXPECT_EQ(CLSIDFromProgID(u"Test.Widget.2", &found), CO_E_CLASSSTRING);

  ComPtr<IClassFactory> factory;
  ASSERT_EQ(CoGetClassObject(kWidget, CLSCTX_ALL, nullptr, IID_IClassFactory, factory.PutVoid()), S_OK);
  ComPtr<IUnknown> outer;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IUnknown, outer.PutVoid()), S_OK);
  ComPtr<IUnknown> aggregated;
  EXPECT_EQ(factory->CreateInstance(outer.Get(), IID_IUnknown, aggregated.PutVoid()), CLASS_E_NOAGGREGATION);
  // An interface the object lacks.
  ComPtr<IDispatch> none;
  EXPECT_EQ(CoCreateInstance(kWidget, nullptr, CLSCTX_ALL, IID_IDispatch, none.PutVoid()), E_NOINTERFACE);
}

TEST_F(Classes, UnknownClassesAndInjectedFailures) {
  ComPtr<IWidget> w;
  const CLSID unknown{0xDEAD, 0, 0, {0}};
  EXPECT_EQ(OrvAtlCoCreateInstance(unknown, nullptr, CLSCTX_INPROC_SERVER, w), REGDB_E_CLASSNOTREG);

  // A count of 2 fails exactly the next two creations; the third succeeds.
  platform::ClassRegistry::FailCreation(kWidget, E_OUTOFMEMORY, 2);
  EXPECT_EQ(OrvAtlCoCreateInstance(kWidget, nullptr, 1, w), E_OUTOFMEMORY);
  EXPECT_EQ(OrvAtlCoCreateInstance(kWidget, nullptr, 1, w), E_OUTOFMEMORY);
  EXPECT_EQ(OrvAtlCoCreateInstance(kWidget, nullptr, 1, w), S_OK);
  // A count of 0 fails every creation until ClearFailures.
  platform::ClassRegistry::FailCreation(kWidget, CLASS_E_CLASSNOTAVAILABLE, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(OrvAtlCoCreateInstance(kWidget, nullptr, 1, w), CLASS_E_CLASSNOTAVAILABLE);
  platform::ClassRegistry::ClearFailures();
  EXPECT_EQ(OrvAtlCoCreateInstance(kWidget, nullptr, 1, w), S_OK);
  // A failure set for a class not registered yet waits for it.
  platform::ClassRegistry::FailCreation(unknown, E_FAIL, 1);
  // The injected failure is answered before the class lookup; once used up, the unregistered class
  // reports REGDB_E_CLASSNOTREG.
  EXPECT_EQ(OrvAtlCoCreateInstance(unknown, nullptr, 1, w), E_FAIL);
  EXPECT_EQ(OrvAtlCoCreateInstance(unknown, nullptr, 1, w), REGDB_E_CLASSNOTREG);
}

// An object that answers IMarshal with the free-threaded marshaler.
class Agile : public platform::ComObject<Agile, IWidget> {
 public:
  int Value() override { return 1; }

 protected:
  HRESULT QueryExtraInterface(REFIID riid, void** ppv) override {
    *ppv = nullptr;
    if (riid != IID_IMarshal) return E_NOINTERFACE;
    // The marshaler is made lazily on the first IMarshal request, with this object as its outer
    // unknown; if that fails, IMarshal is simply not offered.
    if (!marshaler_ && FAILED(CoCreateFreeThreadedMarshaler(GetUnknown(), marshaler_.Put()))) return E_NOINTERFACE;
    // The marshaler's answer carries its own reference; ComObject adds one more.
    HRESULT hr = marshaler_->QueryInterface(riid, ppv);
    // Dropping the marshaler's reference leaves exactly one reference for the caller, which the
    // count of 4 in the ComObject test relies on.
    if (SUCCEEDED(hr)) static_cast<IUnknown*>(*ppv)->Release();
    return hr;
  }

 private:
  ComPtr<IUnknown> marshaler_;
};

TEST(FreeThreadedMarshaler, AnswersIMarshalForItsOuterObject) {
  auto agile = platform::MakeComObject<Agile>();
  ComPtr<IMarshal> marshal;
  ASSERT_EQ(agile->QueryInterface(IID_IMarshal, marshal.PutVoid()), S_OK);
  // Its IMarshal belongs to the outer object: QueryInterface goes back there.
  ComPtr<IWidget> back;
  ASSERT_EQ(marshal->QueryInterface(IID_IWidget, back.PutVoid()), S_OK);
  EXPECT_EQ(back.Get(), agile.Get());
  EXPECT_EQ(CoCreateFreeThreadedMarshaler(nullptr, nullptr), E_INVALIDARG);
}

}  // namespace

namespace {

TEST(ComObject, EveryAnsweredInterfaceCarriesAReference) {
  auto agile = platform::MakeComObject<Agile>();
  // AddRef then Release returns the count as it stood, without changing it.
  auto count = [&] {
    agile->AddRef();
    return agile->Release();
  };
  EXPECT_EQ(count(), 1u);
  ComPtr<IUnknown> unknown, widget, marshal;
  ASSERT_EQ(agile->QueryInterface(IID_IUnknown, unknown.PutVoid()), S_OK);
  ASSERT_EQ(agile->QueryInterface(IID_IWidget, widget.PutVoid()), S_OK);
  ASSERT_EQ(agile->QueryInterface(IID_IMarshal, marshal.PutVoid()), S_OK);  // an extra interface
  // One reference is held by agile and one by each of the three answered interfaces, IMarshal
  // included.
  EXPECT_EQ(count(), 4u);
  ComPtr<IUnknown> none;
  EXPECT_EQ(agile->QueryInterface(IID_IDispatch, none.PutVoid()), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  // A refused interface adds no reference and leaves its slot null.
  EXPECT_EQ(count(), 4u);
}

}  // namespace
