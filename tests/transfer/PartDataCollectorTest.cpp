// The transfer context: the names and keys a part is set up with, the old
// naming scheme's property, and what survives a reset.
#include <gtest/gtest.h>

#include "host/ClassIds.h"
#include "host/HostAssemblyPart.h"
#include "host/HostModel.h"
#include "model/ComponentQueue.h"
#include "platform/ClassRegistry.h"
#include "platform/TextConversion.h"
#include "sim/creo/ModelBuilder.h"
#include "sim/creo/Session.h"
#include "sim/host/Recorder.h"
#include "transfer/PartDataCollector.h"

namespace {

// SetUp resets the session, empties the name queues and creates a host model, whose calls the
// Recorder captures for the checks.
class PartDataCollectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sim::Session::Reset();
    ClearNameQueues();
    ASSERT_EQ(OrvAtlCoCreateInstance(CLSID_HostModel, nullptr, CLSCTX_INPROC_SERVER, hostModel), S_OK);
  }
  void TearDown() override { ClearNameQueues(); }
  // Sets up the part with no model handle and geometry mode 0, optionally as an assembly or with
  // an old name.
  void SetupContext(std::u16string_view name, int mode, int isAssembly = 0, std::u16string_view oldName = {}) {
    context.SetupPart(nullptr, mode, name, nullptr, hostModel.Get(), 0, isAssembly, oldName);
  }
  // An old stampDate switches the context to the old naming scheme and its property.
  void UseOldStamps() { context.stampDate = 20071010; }

  simhost::Recorder host;
  ComPtr<HostModel> hostModel;
  PartDataCollector context;
};

TEST_F(PartDataCollectorTest, NamesAndKeysOfASetUp) {
  struct Case {
    std::u16string queueHead;
    std::u16string name;
    int mode;
    std::u16string shortName, instanceName, instancePath, partKey;
  };
  // With an assembly at the queue head in mode 1, the bracketed suffix becomes the instance path
  // and is joined into the key. In mode 2, the suffix changes only the instance name. Empty
  // brackets keep the whole name, and a placeholder head gives the plain names.
  const Case cases[] = {
      {u"", u"PART", 2, u"PART", u"PART", u"PART", u"PART"},
      {u"ASM[3,12]", u"PART[3,12]", 1, u"PART", u"3,12", u"[3,12]", u"[3,12]@#$%=PART[3,12]"},
      {u"", u"BRACKET[3,12]", 2, u"BRACKET", u"3,12", u"BRACKET", u"BRACKET"},
      {u"", u"A[]", 2, u"A", u"A[]", u"A", u"A"},
      {u"", u"PART[5]", 1, u"PART", u"5", u"[5]", u"[5]@#$%=PART[5]"},
      {u"PEPIPlaceholder", u"SUB", 1, u"SUB", u"SUB", u"SUB", u"SUB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.name));
    ClearNameQueues();
    if (!c.queueHead.empty()) ComponentQueue().Append(c.queueHead);
    // Every case returns S_FALSE.
    EXPECT_EQ(context.SetupPart(nullptr, c.mode, c.name, nullptr, hostModel.Get(), 0, 0, {}), S_FALSE);
    EXPECT_EQ(context.shortName, c.shortName);
    EXPECT_EQ(context.instanceName, c.instanceName);
    EXPECT_EQ(context.instancePath, c.instancePath);
    EXPECT_EQ(context.partKey, c.partKey);
    EXPECT_EQ(context.fullName, c.name);
    EXPECT_FALSE(context.oldNameProperty);
  }
}

TEST_F(PartDataCollectorTest, TheAssemblyItselfIsNamedWithTheJoinedKeyOnlyWhenNamed) {
  ComponentQueue().Append(u"SUB[3]");
  SetupContext(u"ASM", 1, 1);
  EXPECT_EQ(context.partKey, u"ASM");
  ComPtr<HostAssemblyPart> created;
  ASSERT_EQ(hostModel->CreatePart(created.Put()), S_OK);
  ComPtr<HostPart> part;
  ASSERT_EQ(hostModel->AttachGeometry(created.Get(), nullptr, part.Put()), S_OK);
  // A last argument of 0 gives the joined key and 1 gives the plain name.
  EXPECT_EQ(context.NameHostPart(part.Get(), created.Get(), 0), S_OK);
  EXPECT_EQ(host.Data().parts.back().name, u"ASM@#$%=ASMASM");
  EXPECT_EQ(context.NameHostPart(part.Get(), created.Get(), 1), S_OK);
  EXPECT_EQ(host.Data().parts.back().name, u"ASM");
}

TEST_F(PartDataCollectorTest, OldStampsGiveTheOldSchemeAndItsProperty) {
  UseOldStamps();
  ComponentQueue().Append(u"ASM[3,12]");
  SetupContext(u"PART[3,12]", 1, 0, u"OLDP");
  EXPECT_EQ(context.partKey, u"[3,12]@#$%=PART[3,12]");
  ASSERT_TRUE(context.oldNameProperty);
  ASSERT_EQ(host.Data().properties.size(), 1u);
  const simhost::PropertyRecord& property = host.Data().properties[0];
  EXPECT_EQ(property.name, u"OldPartName:");
  ASSERT_TRUE(property.value);
  // The property holds the old name with the instance suffix appended, then the new key.
  EXPECT_EQ(property.value->texts, (std::vector<std::u16string>{u"OLDP[3,12]", u"[3,12]@#$%=PART[3,12]"}));

  // The part made for the component receives the property.
  ComPtr<HostAssemblyPart> created;
  ASSERT_EQ(hostModel->CreatePart(created.Put()), S_OK);
  ComPtr<HostPart> part;
  ASSERT_EQ(hostModel->AttachGeometry(created.Get(), nullptr, part.Put()), S_OK);
  // The property recorded at setup is attached to the part named here.
  context.NameHostPart(part.Get(), created.Get(), 0);
  EXPECT_EQ(host.Data().parts[0].properties.size(), 1u);

  // A part read by itself joins its name with itself.
  ClearNameQueues();
  SetupContext(u"PART", 2);
  EXPECT_EQ(context.partKey, u"PART@#$%=PARTPART");
  EXPECT_EQ(host.Data().properties.back().value->texts,
            (std::vector<std::u16string>{u"PARTPART", u"PART@#$%=PARTPART"}));
}

// Setups alternate so that each one starts from a context in which the previous part had the
// property set.
TEST_F(PartDataCollectorTest, NoPartInheritsTheOldNamePropertyOfThePartBefore) {
  UseOldStamps();
  SetupContext(u"PART", 2);
  ASSERT_TRUE(context.oldNameProperty);
  // A placeholder and the assembly itself are never in the old scheme.
  ComponentQueue().Append(u"PEPIPlaceholder");
  SetupContext(u"SUB", 1);
  EXPECT_FALSE(context.oldNameProperty);
  SetupContext(u"PART", 2);
  ASSERT_TRUE(context.oldNameProperty);
  SetupContext(u"ASM", 1, 1);
  EXPECT_FALSE(context.oldNameProperty);
  // Nor does a part whose property cannot be made.
  SetupContext(u"PART", 2);
  // Creation of the text collection fails, so the property cannot be made; the key still takes the
  // old-scheme form.
  platform::ClassRegistry::FailCreation(CLSID_OrvBSTRColl, E_OUTOFMEMORY);
  SetupContext(u"OTHER", 2);
  platform::ClassRegistry::ClearFailures();
  EXPECT_FALSE(context.oldNameProperty);
  EXPECT_EQ(context.partKey, u"OTHER@#$%=OTHEROTHER");
}

// Fills every list and requests a cancel, then checks what Reset and the next setup keep and
// clear.
TEST_F(PartDataCollectorTest, EachPartStartsWithItsOwnListsAndTheCancelLasts) {
  SetupContext(u"FIRST", 2);
  context.quiltBodies[1] = 2;
  context.shellBodies[1] = 3;
  context.curveBodies[4] = BstrHolder(u"c");
  context.namedSelections.emplace(5, BstrHolder(u"sel"));
  context.noBody = 0;
  context.RequestAbort();

  // Reset keeps the cancel and the body lists; only the next setup empties the lists.
  context.Reset();
  EXPECT_TRUE(context.IsAborted()) << "a reset inside a transfer keeps the cancel";
  EXPECT_EQ(context.quiltBodies.size(), 1u) << "a reset keeps the body lists";

  SetupContext(u"SECOND", 2);
  EXPECT_TRUE(context.quiltBodies.empty());
  EXPECT_TRUE(context.shellBodies.empty());
  EXPECT_TRUE(context.curveBodies.empty());
  EXPECT_TRUE(context.namedSelections.empty());
  EXPECT_EQ(context.GetResultFlag(), 1) << "no body is sent before a body step";
  EXPECT_TRUE(context.IsAborted()) << "only the start of the next transfer clears a cancel";
  // Only ClearAbort ends the cancel.
  context.ClearAbort();
  EXPECT_FALSE(context.IsAborted());
}

// The model's own item id in excludedIds excludes it. When ProMdlToModelitem fails, the model
// counts as not excluded.
TEST_F(PartDataCollectorTest, AModelIsExcludedByItsOwnItemId) {
  sim::Model& part = sim::ModelBuilder::Part(u"p").Build();
  context.SetupPart(part.Handle(), 2, u"p", nullptr, hostModel.Get(), 0, 0, {});
  EXPECT_FALSE(context.IsModelExcluded());
  context.excludedIds.insert(part.Id());
  EXPECT_TRUE(context.IsModelExcluded());
  sim::Session::Get().Failures().FailOnce("ProMdlToModelitem", PRO_TK_GENERAL_ERROR);
  EXPECT_FALSE(context.IsModelExcluded());
}

}  // namespace
