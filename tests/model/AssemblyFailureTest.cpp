// Failures of the session and of the host during an assembly transfer,
// through the whole road: a component that can't be transferred is left out
// with a warning and the others keep their names and places; a failure of
// the walk, or a cancel, ends the transfer with nothing saved and nothing
// left for the next one.
#include <functional>

#include "AssemblyFixture.h"
#include "model/SubassemblyPartMap.h"
#include "platform/TaskMemory.h"

namespace {

using Made = simhost::PartRecord::Made;
using Type = simhost::EventRecord::Type;

class AssemblyFailureTest : public AssemblyTest {
 public:
  // Nothing of the walk outlives it; after a walk that ran, not even the
  // transfer context (a failure before the walk leaves it for the next
  // transfer).
  void ExpectWalkEmptied(const std::string& what, bool walked = true) {
    EXPECT_TRUE(ComponentQueue().IsEmpty()) << what;
    EXPECT_TRUE(UpdateQueue().IsEmpty()) << what;
    EXPECT_TRUE(plugIn->GetComponentRecords()->empty()) << what;
    EXPECT_TRUE(plugIn->GetNamedPartMap()->empty()) << what;
    EXPECT_TRUE(SubassemblyParts().empty()) << what;
    if (walked) {
      EXPECT_EQ(plugIn->GetCollector(), nullptr) << what;
    }
  }
  // The call-th call of the host operation from now.
  int Next(const char* operation, int call) { return hostFaults().Calls(operation) + call; }
  std::string SkipWarning(const char* name) const {
    return std::string("warning ") + name + ": " + platform::ToUtf8(Text(u"PI_WARN_SKIP_PART"));
  }
};

// A component the session or the host fails for is left out (and said to
// be); every other one keeps its own name and placement.
TEST_F(AssemblyFailureTest, AComponentThatFailsIsLeftOutAndTheOthersKeepTheirPlaces) {
  struct Case {
    const char* what;
    int mode;
    std::function<void(AssemblyFailureTest&)> arm;
    const char* leftOut;
  } cases[] = {
      {"its placement can't be read", 0,
       [](AssemblyFailureTest& t) { t.creoFaults().FailOnce("ProAsmcomppathTrfGet", PRO_TK_GENERAL_ERROR, 1); }, "p1"},
      {"its path can't be made", 0,
       [](AssemblyFailureTest& t) { t.creoFaults().FailOnce("ProAsmcomppathInit", PRO_TK_BAD_INPUTS, 3); }, "p2"},
      {"the host refuses its part", 0,
       [](AssemblyFailureTest& t) { t.hostFaults().FailOnce("HostModel::AttachGeometry", t.Next("HostModel::AttachGeometry", 2)); }, "p2"},
      {"the host gives no part (geometry mode 3)", 3,
       [](AssemblyFailureTest& t) { t.hostFaults().SucceedEmptyOnce("HostModel::AttachGeometry", t.Next("HostModel::AttachGeometry", 1)); }, "p1"},
      {"the host gives no builder", 0,
       [](AssemblyFailureTest& t) { t.hostFaults().FailOnce("HostGeometryBuilder::Create", t.Next("HostGeometryBuilder::Create", 4)); }, "p2"},
  };
  for (const Case& c : cases) {
    sim::Session::Reset();
    sim::Model& top = StandardTree();
    ClearEvents();
    c.arm(*this);
    ASSERT_EQ(Transfer(top, Settings(c.mode)), S_OK) << c.what;
    hostFaults().Clear();
    const struct {
      const char* name;
      std::vector<int> ids;
    } components[] = {{"p1", {p1_}}, {"p2", {sub_, p2_}}, {"p3", {p3_}}};
    for (const auto& component : components) {
      const simhost::PartRecord* part = SavedPart(Key(platform::ToUtf16(component.name), component.ids));
      if (std::string(component.name) == c.leftOut) {
        EXPECT_EQ(part, nullptr) << c.what;
        continue;
      }
      ASSERT_NE(part, nullptr) << c.what << ": " << component.name;
      EXPECT_TRUE(SameTransform(Elements(*part), ExpectedTransform(top, component.ids))) << c.what;
    }
    EXPECT_EQ(Events(Type::Warning), std::vector<std::string>{SkipWarning(c.leftOut)}) << c.what;
    ExpectWalkEmptied(c.what);
  }
}

// The walk itself fails: the transfer fails, the host model is reset and
// nothing is saved.
TEST_F(AssemblyFailureTest, AFailureOfTheWalkFailsTheTransferWithNothingSaved) {
  struct Case {
    const char* what;
    std::function<void(AssemblyFailureTest&)> arm;
    HRESULT result;
    bool walked = true;
  } cases[] = {
      {"the host gives no assembly part",
       [](AssemblyFailureTest& t) { t.hostFaults().SucceedEmptyOnce("HostModel::CreatePart", t.Next("HostModel::CreatePart", 1)); }, E_FAIL, false},
      {"the host refuses the assembly part",
       [](AssemblyFailureTest& t) { t.hostFaults().FailOnce("HostModel::CreatePart", t.Next("HostModel::CreatePart", 1), E_OUTOFMEMORY); },
       E_FAIL, false},
      // The third component name read is the one below the sub-assembly:
      // the levels above stop too, or they would go on out of step.
      {"a nested component can't be named",
       [](AssemblyFailureTest& t) { t.creoFaults().FailOnce("ProAsmcompMdlNameGet", PRO_TK_BAD_INPUTS, 3); }, E_FAIL},
      {"the host can't list the assembly's parts",
       [](AssemblyFailureTest& t) { t.hostFaults().FailOnce("HostAssemblyPart::GetChildren", t.Next("HostAssemblyPart::GetChildren", 2), E_INVALIDARG); },
       E_INVALIDARG},
  };
  for (const Case& c : cases) {
    sim::Session::Reset();
    sim::Model& top = StandardTree();
    c.arm(*this);
    const int resets = host.Data().resets;
    EXPECT_EQ(Transfer(top, Settings(0)), c.result) << c.what;
    hostFaults().Clear();
    EXPECT_TRUE(host.Data().saves.empty()) << c.what;
    EXPECT_GT(host.Data().resets, resets) << c.what;
    ExpectWalkEmptied(c.what, c.walked);
  }
}

// When the host can't make a container, or answers success without one,
// the sub-assembly's parts land in the level above.
TEST_F(AssemblyFailureTest, WithoutAContainerTheComponentsLandOneLevelUp) {
  for (const bool empty : {false, true}) {
    sim::Session::Reset();
    sim::Model& top = StandardTree();
    const int call = Next("HostModel::CreateChildPart", 1);
    if (empty)
      hostFaults().SucceedEmptyOnce("HostModel::CreateChildPart", call);
    else
      hostFaults().FailOnce("HostModel::CreateChildPart", call);
    ASSERT_EQ(Transfer(top, Settings(0)), S_OK) << empty;
    const simhost::PartRecord* p2 = SavedPart(Key(u"p2", {sub_, p2_}));
    ASSERT_NE(p2, nullptr) << empty;
    EXPECT_EQ(p2->parent, SavedPart(u"top.asm")->id) << empty;
    EXPECT_TRUE(SameTransform(Elements(*p2), ExpectedTransform(top, {sub_, p2_}))) << empty;
    ExpectWalkEmptied("no container");
  }
}

// A further instance whose shared part the host refuses, or doesn't hand
// out, is left out with a warning; the first and any later one stay.
TEST_F(AssemblyFailureTest, AnInstanceTheHostWontShareIsLeftOut) {
  for (const bool empty : {false, true}) {
    sim::Session::Reset();
    ClearEvents();
    BoxPart(u"bolt");
    sim::Model& top = sim::ModelBuilder::Assembly(u"top")
                          .Component(u"bolt", PRO_MDL_PART, {}, u"B1")
                          .Component(u"bolt", PRO_MDL_PART, {}, u"B2")
                          .Component(u"bolt", PRO_MDL_PART, {}, u"B3")
                          .Build();
    const int call = Next("HostModel::AttachSharedGeometry", 1);
    if (empty)
      hostFaults().SucceedEmptyOnce("HostModel::AttachSharedGeometry", call);
    else
      hostFaults().FailOnce("HostModel::AttachSharedGeometry", call);
    ASSERT_EQ(Transfer(top, Settings(0, false, true)), S_OK) << empty;
    const auto key = [&](const char16_t* feature) { return Key(u"bolt", {top.FindFeature(feature)->id}); };
    EXPECT_EQ(SavedGeometryNames(), (std::vector<std::u16string>{key(u"B1"), key(u"B3")})) << empty;
    EXPECT_EQ(SavedPart(key(u"B3"))->sharedWith, SavedPart(key(u"B1"))->id) << empty;
    EXPECT_EQ(Events(Type::Warning), std::vector<std::string>{SkipWarning("bolt")}) << empty;
  }
}

// Every component's model is missing: each pass that meets one warns, the
// assembly holds nothing and the transfer fails.
TEST_F(AssemblyFailureTest, AnAssemblyOfMissingModelsFails) {
  sim::Model& top =
      sim::ModelBuilder::Assembly(u"top").Component(u"ghost", PRO_MDL_PART).Component(u"shade", PRO_MDL_PART).Build();
  EXPECT_EQ(Transfer(top, Settings(0)), E_FAIL);
  EXPECT_EQ(Events(Type::Warning),
            (std::vector<std::string>{SkipWarning("ghost"), SkipWarning("shade"), SkipWarning("ghost"),
                                      SkipWarning("shade")}));
  EXPECT_TRUE(host.Data().saves.empty());
  ExpectWalkEmptied("missing");
}

// As deep as a component path can be is transferred; one level deeper is
// refused, never an overflow.
TEST_F(AssemblyFailureTest, AnAssemblyDeeperThanAPathCanHoldIsRefused) {
  for (const int levels : {25, 26}) {
    sim::Session::Reset();
    sim::Model& top = Chain(levels);
    const std::size_t saves = host.Data().saves.size();
    const HRESULT hr = Transfer(top, Settings(3));
    EXPECT_EQ(hr, levels == 25 ? S_OK : E_FAIL) << levels;
    if (SUCCEEDED(hr)) {
      const simhost::PartRecord* leaf = SavedPart(u"@#$%=leaf");
      int found = 0;
      for (const simhost::PartRecord* part : SavedParts())
        found += part->name && part->name->rfind(u"leaf[") != std::u16string::npos;
      EXPECT_EQ(leaf, nullptr);
      EXPECT_EQ(found, 1) << "the leaf at the path's last id";
    } else {
      EXPECT_EQ(host.Data().saves.size(), saves) << "nothing saved";
    }
    ExpectWalkEmptied(std::to_string(levels));
  }
}

// The host cancels from inside one of its own calls during the walk: the
// transfer ends with E_ABORT at once, with nothing saved, no further part
// made, and the queues, the maps and the transfer context gone.
TEST_F(AssemblyFailureTest, ACancelFromInsideAHostCallEndsTheWalkAtOnce) {
  struct Case {
    const char* operation;
    int call;
    int mode;
  } cases[] = {
      {"HostModel::AttachGeometry", 2, 0},  {"HostModel::AttachGeometry", 2, 3}, {"HostPart::SetDocumentName", 1, 3},
      {"HostPart::SetTransform", 3, 0},     {"HostConnection::OnProgress", 4, 0}, {"HostModel::CreateChildPart", 1, 0},
      {"HostConnection::OnWarning", 1, 0},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.operation) + " " + std::to_string(c.call) + ", mode " + std::to_string(c.mode);
    sim::Session::Reset();
    sim::Model& top = StandardTree();
    if (std::string(c.operation) == "HostConnection::OnWarning") {
      top.FindFeature(u"p1")->componentName = u"ghost";
    }
    int attachedAtCancel = -1;
    hostFaults().OnCall(c.operation, hostFaults().Calls(c.operation) + c.call, [&] {
      plugIn->Cancel();
      attachedAtCancel = hostFaults().Calls("HostModel::AttachGeometry");
    });
    EXPECT_EQ(Transfer(top, Settings(c.mode)), E_ABORT) << what;
    hostFaults().Clear();
    EXPECT_EQ(hostFaults().Calls("HostModel::AttachGeometry"), attachedAtCancel) << what << ": no part after the cancel";
    EXPECT_TRUE(host.Data().saves.empty()) << what;
    ExpectWalkEmptied(what);
  }
}

// An exception in the middle of the walk or after it (here: the module's
// next allocations fail inside a host call) fails the transfer with nothing
// saved and nothing of the walk left; the next transfer runs as if none
// had failed.
TEST_F(AssemblyFailureTest, AnExceptionDuringTheWalkLeavesNothingBehind) {
  struct Case {
    const char* operation;
    int call;
    std::size_t named;  // parts read by then
  } cases[] = {{"HostModel::AttachGeometry", 3, 2}, {"HostAssemblyPart::GetChildren", 2, 3}};
  for (const Case& c : cases) {
    sim::Session::Reset();
    sim::Model& top = StandardTree();
    std::size_t mapped = 0, named = 0;
    hostFaults().OnCall(c.operation, Next(c.operation, c.call), [&] {
      mapped = SubassemblyParts().size();
      named = plugIn->GetNamedPartMap()->size();
      platform::TaskMemory::FailAllocation(1, 0);
    });
    const int resets = host.Data().resets;
    const std::size_t saves = host.Data().saves.size();
    const HRESULT hr = Transfer(top, Settings(0));
    platform::TaskMemory::ClearFailure();
    hostFaults().Clear();
    EXPECT_TRUE(FAILED(hr)) << c.operation;
    EXPECT_EQ(mapped, 1u) << c.operation << ": the walk had filled its maps";
    EXPECT_EQ(named, c.named) << c.operation;
    EXPECT_EQ(host.Data().saves.size(), saves) << c.operation;
    EXPECT_GT(host.Data().resets, resets) << c.operation << ": the host model keeps none of its parts";
    ExpectWalkEmptied(c.operation);
    EXPECT_EQ(Transfer(top, Settings(0)), S_OK) << c.operation;
    EXPECT_EQ(SavedGeometryNames().size(), 3u) << c.operation;
  }
}

}  // namespace
