// Failure injection: any host operation, and the creation of any host
// object, fails at the call a test names, once or from then on.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "host/ClassIds.h"
#include "host/HostAssemblyPart.h"
#include "host/HostConnection.h"
#include "host/HostModel.h"
#include "host/HostParameter.h"
#include "sim/host/Recorder.h"
#include "tests/host/HostTestSupport.h"

namespace {

using Type = simhost::EventRecord::Type;

struct Case {
  const char* name;
  bool once;
  int call;
  std::vector<HRESULT> expected;  // results of calls 1 to 4
};

class HostFaultPlanTest : public ::testing::TestWithParam<Case> {};

TEST_P(HostFaultPlanTest, FailsTheNamedCall) {
  const Case& c = GetParam();
  simhost::Recorder host;
  if (c.once)
    host.Faults().FailOnce("HostConnection::OnWarning", c.call, E_ABORT);
  else
    host.Faults().FailFrom("HostConnection::OnWarning", c.call, E_ABORT);
  auto connection = hosttest::Create<HostConnection>(CLSID_HostConnection);
  std::vector<HRESULT> results;
  for (int i = 0; i < 4; ++i) results.push_back(connection->OnWarning(BstrHolder(u"w")));
  EXPECT_EQ(results, c.expected);
  EXPECT_EQ(host.Faults().Calls("HostConnection::OnWarning"), 4);
  // A refused call leaves no trace in the record.
  const auto accepted = std::count(c.expected.begin(), c.expected.end(), S_OK);
  EXPECT_EQ(host.Texts(Type::Warning).size(), static_cast<std::size_t>(accepted));
}

INSTANTIATE_TEST_SUITE_P(Calls, HostFaultPlanTest,
                         ::testing::Values(Case{"first once", true, 1, {E_ABORT, S_OK, S_OK, S_OK}},
                                           Case{"third once", true, 3, {S_OK, S_OK, E_ABORT, S_OK}},
                                           Case{"from second", false, 2, {S_OK, E_ABORT, E_ABORT, E_ABORT}},
                                           Case{"after the last", true, 5, {S_OK, S_OK, S_OK, S_OK}}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), ' ', '_');
                           return name;
                         });

TEST(HostFaultPlan, CreationOfAHostObjectFails) {
  simhost::Recorder host;
  host.Faults().FailOnce("HostParameter::Create", 2, E_OUTOFMEMORY);
  ComPtr<HostParameter> first, second, third;
  EXPECT_EQ(OrvAtlCoCreateInstance(CLSID_HostParameter, nullptr, CLSCTX_INPROC_SERVER, first), S_OK);
  EXPECT_EQ(OrvAtlCoCreateInstance(CLSID_HostParameter, nullptr, CLSCTX_INPROC_SERVER, second), E_OUTOFMEMORY);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(OrvAtlCoCreateInstance(CLSID_HostParameter, nullptr, CLSCTX_INPROC_SERVER, third), S_OK);
}

// A host that answers success without handing anything out: the part stays
// null and nothing is recorded, for an operation and for a creation alike.
TEST(HostFaultPlan, ACallCanSucceedWithoutDoingItsWork) {
  simhost::Recorder host;
  host.Faults().SucceedEmptyOnce("HostModel::CreatePart", 1);
  host.Faults().SucceedEmptyOnce("HostParameter::Create", 1);
  auto model = hosttest::Create<HostModel>(CLSID_HostModel);
  ComPtr<HostAssemblyPart> empty, made;
  EXPECT_EQ(model->CreatePart(empty.Put()), S_OK);
  EXPECT_EQ(empty, nullptr);
  EXPECT_EQ(model->CreatePart(made.Put()), S_OK);
  EXPECT_NE(made, nullptr);
  EXPECT_EQ(host.Data().parts.size(), 1u);
  ComPtr<HostParameter> parameter;
  EXPECT_EQ(OrvAtlCoCreateInstance(CLSID_HostParameter, nullptr, CLSCTX_INPROC_SERVER, parameter), S_OK);
  EXPECT_EQ(parameter, nullptr);
}

// A test plays the host calling back into the module from inside an
// outgoing call (a cancel during a progress event): the action runs before
// the call is recorded, and its own calls are recorded in their order.
TEST(HostFaultPlan, ActionRunsInsideTheNamedCall) {
  simhost::Recorder host;
  auto connection = hosttest::Create<HostConnection>(CLSID_HostConnection);
  host.Faults().OnCall("HostConnection::OnProgress", 2,
                       [&] { EXPECT_EQ(connection->OnWarning(BstrHolder(u"inside")), S_OK); });
  EXPECT_EQ(connection->OnProgress(10, 0, BstrHolder(u"a")), S_OK);
  EXPECT_EQ(connection->OnProgress(20, 0, BstrHolder(u"b")), S_OK);
  ASSERT_EQ(host.Events().size(), 3u);
  EXPECT_EQ(host.Events()[0].text, u"a");
  EXPECT_EQ(host.Events()[1].type, Type::Warning);
  EXPECT_EQ(host.Events()[2].text, u"b");
}

TEST(HostFaultPlan, AnExceptionInAnActionFailsTheCallAndStaysInside) {
  simhost::Recorder host;
  auto connection = hosttest::Create<HostConnection>(CLSID_HostConnection);
  host.Faults().OnCall("HostConnection::OnError", 1, [] { throw std::runtime_error("boom"); });
  EXPECT_EQ(connection->OnError(BstrHolder(u"e")), E_FAIL);
  EXPECT_TRUE(host.Events().empty());
}

}  // namespace
