// Every platform header compiles on its own and together.
#include "platform/BstrCompare.h"
#include "platform/BstrHolder.h"
#include "platform/ClassRegistry.h"
#include "platform/Clock.h"
#include "platform/ComObject.h"
#include "platform/ConnectionPoint.h"
#include "platform/Corelink.h"
#include "platform/DispInvoke.h"
#include "platform/DispatchHelper.h"
#include "platform/Environment.h"
#include "platform/EventSink.h"
#include "platform/Files.h"
#include "platform/FreeThreadedMarshaler.h"
#include "platform/HResultError.h"
#include "platform/LastError.h"
#include "platform/Library.h"
#include "platform/LocalTime.h"
#include "platform/MessageBox.h"
#include "platform/Module.h"
#include "platform/OrvXML.h"
#include "platform/OsVersion.h"
#include "platform/PathMapping.h"
#include "platform/Process.h"
#include "platform/TextConversion.h"
#include "platform/TypeInfo.h"
#include "platform/UserLocale.h"
#include "platform/VariantHolder.h"

#include <gtest/gtest.h>

namespace {

// A two-method interface used only to instantiate MakeInvoker for a LONG out signature and a BSTR
// out signature.
struct ISample : IDispatch {
  virtual HRESULT Add(LONG a, LONG b, LONG* sum) = 0;
  virtual HRESULT Name(BSTR* name) = 0;
};
}  // namespace
// Gives IID_ISample, declared outside the anonymous namespace.
QX_DECLARE_IID(ISample, 0x1A2B3C4D, 0x0001, 0x0002, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80);

namespace {
TEST(Headers, InvokerInstantiates) {
  // constexpr makes both invokers build at compile time; the checks only confirm they are not
  // null.
  constexpr platform::DispInvoker add = platform::MakeInvoker<&ISample::Add>();
  constexpr platform::DispInvoker name = platform::MakeInvoker<&ISample::Name>();
  EXPECT_NE(add, nullptr);
  EXPECT_NE(name, nullptr);
}
}  // namespace
