// Models come into session by name and type or from a file path; windows
// show them; their data, origin, family and stamp read back.
#include <cstring>
#include <string>

#include "SessionFixture.h"
#include "platform/TextConversion.h"

namespace {

class RetrievalTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    session().StoreModel(
        u"gear", PRO_MDL_PART, [] { return std::ref(sim::ModelBuilder::Part(u"gear").Build()); },
        sim::ModelFile{u"C:\\m\\", u"", u"", 4, 0});
  }
};

TEST_F(RetrievalTest, RetrieveBringsAStoredModelIntoSessionOnce) {
  ProMdl first = nullptr, second = nullptr;
  // Init finds only models already in session, and a stored model is not one until retrieved.
  EXPECT_EQ(ProMdlInit(u"gear", PRO_MDL_PART, &first), PRO_TK_E_NOT_FOUND) << "not in session yet";
  // Retrieval matches the stored name regardless of case.
  ASSERT_EQ(ProMdlRetrieve(u"GEAR", PRO_MDL_PART, &first), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProMdlRetrieve(u"gear", PRO_MDL_PART, &second), PRO_TK_NO_ERROR);
  // The second retrieval gives the handle of the first: the model comes into session once.
  EXPECT_EQ(first, second);
  EXPECT_EQ(ProMdlInit(u"gear", PRO_MDL_PART, &second), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProMdlRetrieve(u"gear", PRO_MDL_ASSEMBLY, &second), PRO_TK_E_NOT_FOUND);
  EXPECT_EQ(ProMdlRetrieve(u"wheel", PRO_MDL_PART, &second), PRO_TK_E_NOT_FOUND);
  ProPath origin;
  ASSERT_EQ(ProMdlOriginGet(first, origin), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::u16string(origin), u"C:\\m\\gear.prt.4");
}

TEST_F(RetrievalTest, LoadTakesTypeFolderAndVersionFromThePath) {
  struct Case {
    const char16_t* path;
    int type;
    ProError status;
    const char16_t* origin;
  };
  const Case cases[] = {
      {u"D:\\parts\\gear.prt.7", PRO_MDL_ANY, PRO_TK_NO_ERROR, u"D:\\parts\\gear.prt.7"},
      // In session by now: the model comes as it is, from wherever it was loaded.
      {u"D:\\parts\\GEAR.PRT", PRO_MDL_PART, PRO_TK_NO_ERROR, u"D:\\parts\\gear.prt.7"},
      {u"/w/gear.prt.2", PRO_MDL_ANY, PRO_TK_NO_ERROR, u"D:\\parts\\gear.prt.7"},
      {u"D:\\parts\\gear.asm", PRO_MDL_ANY, PRO_TK_E_NOT_FOUND, nullptr},
      {u"D:\\parts\\gear.prt", PRO_MDL_ASSEMBLY, PRO_TK_E_NOT_FOUND, nullptr},
      {u"D:\\parts\\gear.txt", PRO_MDL_ANY, PRO_TK_E_NOT_FOUND, nullptr},
  };
  for (const Case& c : cases) {
    ProMdl mdl = nullptr;
    EXPECT_EQ(ProMdlLoad(c.path, c.type, false, &mdl), c.status) << platform::ToUtf8(c.path);
    // Only successful loads have an origin to read.
    if (!c.origin) continue;
    ProPath origin;
    ASSERT_EQ(ProMdlOriginGet(mdl, origin), PRO_TK_NO_ERROR);
    EXPECT_EQ(std::u16string(origin), c.origin);
  }
}

TEST_F(SessionTest, FileNamesSplitIntoFolderNameExtensionAndVersion) {
  ProPath path;
  ProMdlName name;
  ProName extension;
  int version = -1;
  ASSERT_EQ(ProFileMdlnameParse(u"C:\\m\\gear.prt.4", path, name, extension, &version), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::u16string(path), u"C:\\m\\");
  EXPECT_EQ(std::u16string(name), u"gear");
  EXPECT_EQ(std::u16string(extension), u"prt");
  // A trailing numeric extension is the version. The path keeps its final backslash.
  EXPECT_EQ(version, 4);
  // With no folder and no version, the path is empty and the version is 0.
  ASSERT_EQ(ProFileMdlnameParse(u"bolt.asm", path, name, extension, &version), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::u16string(path), u"");
  EXPECT_EQ(version, 0);
}

TEST_F(SessionTest, ModelDataCarriesTheFileFields) {
  // File() sets the fields in the order path, device, host and version, as the checks below read
  // them back.
  sim::Model& bolt = sim::ModelBuilder::Part(u"bolt").File({u"/proj/", u"", u"srv", 3, 0}).Build();
  ProMdldata data;
  ASSERT_EQ(ProMdlDataGet(bolt.Handle(), &data), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::u16string(data.name), u"bolt");
  EXPECT_EQ(std::u16string(data.type), u"prt");
  EXPECT_EQ(std::u16string(data.path), u"/proj/");
  EXPECT_EQ(std::u16string(data.host), u"srv");
  EXPECT_EQ(std::u16string(data.device), u"");
  EXPECT_EQ(data.version, 3);
  ProName name;
  ProMdlName longName;
  ASSERT_EQ(ProMdlNameGet(bolt.Handle(), name), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProMdlMdlnameGet(bolt.Handle(), longName), PRO_TK_NO_ERROR);
  // The short and long name queries agree for this name.
  EXPECT_EQ(std::u16string(name), std::u16string(longName));
}

TEST_F(SessionTest, WindowsShowModelsAndTheCurrentOneGivesTheCurrentModel) {
  ProMdl mdl = nullptr;
  int window = 0;
  // A window is current from the start but shows no model, so there is no current model either.
  ASSERT_EQ(ProWindowCurrentGet(&window), PRO_TK_NO_ERROR);
  EXPECT_EQ(ProWindowMdlGet(window, &mdl), PRO_TK_E_NOT_FOUND);
  EXPECT_EQ(ProMdlCurrentGet(&mdl), PRO_TK_E_NOT_FOUND);

  sim::Model& part = sim::ModelBuilder::Part(u"a").Build();
  sim::Model& assembly = sim::ModelBuilder::Assembly(u"b").Build();
  // Displaying the part puts it in the current window, making it the current model.
  ASSERT_EQ(ProMdlDisplay(part.Handle()), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProMdlCurrentGet(&mdl), PRO_TK_NO_ERROR);
  EXPECT_EQ(mdl, part.Handle());

  int second = 0;
  // Window creation finds the model by name and type: "b" exists only as an assembly.
  EXPECT_EQ(ProObjectwindowCreate(u"b", PRO_MDL_PART, &second), PRO_TK_E_NOT_FOUND);
  ASSERT_EQ(ProObjectwindowCreate(u"b", PRO_MDL_ASSEMBLY, &second), PRO_TK_NO_ERROR);
  EXPECT_NE(second, window);
  // Making the new window current switches the current model to the assembly it shows.
  ASSERT_EQ(ProWindowCurrentSet(second), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProMdlCurrentGet(&mdl), PRO_TK_NO_ERROR);
  EXPECT_EQ(mdl, assembly.Handle());
  EXPECT_EQ(ProWindowActivate(window), PRO_TK_NO_ERROR);
  // No window 99 was made, so activating it is bad input rather than not-found.
  EXPECT_EQ(ProWindowActivate(99), PRO_TK_BAD_INPUTS);
}

TEST_F(SessionTest, FamilyInstancesNameTheirGenericAndVariantsSayTheyAre) {
  // A chain of three models: generic screw, screw_m an instance of it, and screw_m6 an instance of
  // screw_m marked as a variant.
  sim::Model& generic = sim::ModelBuilder::Part(u"screw").FamilyTable().Build();
  sim::Model& middle = sim::ModelBuilder::Part(u"screw_m").InstanceOf(generic).Build();
  sim::Model& instance = sim::ModelBuilder::Part(u"screw_m6").InstanceOf(middle).Variant().Build();
  sim::Model& plain = sim::ModelBuilder::Part(u"nut").Build();
  EXPECT_EQ(ProSolidFamtableCheck(plain.Handle()), PRO_TK_E_NOT_FOUND);
  EXPECT_EQ(ProSolidFamtableCheck(instance.Handle()), PRO_TK_NO_ERROR);
  ProMdl found = nullptr;
  // The top generic has no generic of its own.
  EXPECT_EQ(ProFaminstanceGenericGet(generic.Handle(), false, &found), PRO_TK_E_NOT_FOUND);
  // With false the query climbs to the top generic (screw). With true it stops at the immediate
  // one (screw_m).
  ASSERT_EQ(ProFaminstanceGenericGet(instance.Handle(), false, &found), PRO_TK_NO_ERROR);
  EXPECT_EQ(found, generic.Handle());
  ASSERT_EQ(ProFaminstanceGenericGet(instance.Handle(), true, &found), PRO_TK_NO_ERROR);
  EXPECT_EQ(found, middle.Handle());
  bool variant = false;
  ASSERT_EQ(ProMdlIsVariantfeatMdl(instance.Handle(), &variant), PRO_TK_NO_ERROR);
  EXPECT_TRUE(variant);
}

// A fingerprint is the stamp, ":" and the area: a stamp with a ":" would
// make the area read from the stamp. Regenerating an unchanged model keeps
// the stamp, or no part would ever be found unchanged.
TEST_F(SessionTest, TheStampChangesWhenTheModelChanges) {
  // The ":" in the name is there on purpose, to test that it never reaches the stamp.
  sim::Model& part = sim::ModelBuilder::Part(u"p:1").Parameter(u"A", 1.0).Build();
  // Each call allocates a fresh stamp, which reads as not-found until filled from the model.
  // Freeing it sets the pointer to null.
  auto stamp = [&] {
    ProVerstamp s = nullptr;
    char* text = nullptr;
    EXPECT_EQ(ProVerstampAlloc(&s), PRO_TK_NO_ERROR);
    EXPECT_EQ(ProVerstampStringGet(s, &text), PRO_TK_E_NOT_FOUND) << "nothing read into it yet";
    EXPECT_EQ(ProMdlVerstampGet(part.Handle(), s), PRO_TK_NO_ERROR);
    EXPECT_EQ(ProVerstampStringGet(s, &text), PRO_TK_NO_ERROR);
    std::string result = text;
    EXPECT_EQ(ProVerstampStringFree(&text), PRO_TK_NO_ERROR);
    EXPECT_EQ(ProVerstampFree(&s), PRO_TK_NO_ERROR);
    EXPECT_EQ(s, nullptr);
    return result;
  };
  const std::string before = stamp();
  // Reading twice with no change in between gives the same stamp.
  EXPECT_EQ(stamp(), before);
  EXPECT_EQ(before.find(':'), std::string::npos) << before;
  ASSERT_EQ(ProSolidRegenerate(part.Handle(), PRO_REGEN_NO_FLAGS), PRO_TK_NO_ERROR);
  EXPECT_EQ(stamp(), before) << "nothing changed";
  ProModelitem owner;
  ProMdlToModelitem(part.Handle(), &owner);
  ProParameter a;
  ProParamvalue value = sim::ParamValue::Double(2.0);
  ASSERT_EQ(ProParameterInit(&owner, u"A", &a), PRO_TK_NO_ERROR);
  // Setting a parameter changes the stamp even before any regeneration.
  ASSERT_EQ(ProParameterValueSet(&a, &value), PRO_TK_NO_ERROR);
  const std::string changed = stamp();
  EXPECT_NE(changed, before);
  // Regenerating twice after the change keeps the changed stamp, so regeneration alone never moves
  // it.
  ASSERT_EQ(ProSolidRegenerate(part.Handle(), PRO_REGEN_NO_FLAGS), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProSolidRegenerate(part.Handle(), PRO_REGEN_NO_FLAGS), PRO_TK_NO_ERROR);
  EXPECT_EQ(stamp(), changed);
}

TEST_F(SessionTest, WorkspaceIsThereOnlyWhenRegistered) {
  ProName name;
  // There is no current workspace until one is registered in the session.
  EXPECT_EQ(ProCurrentWorkspaceGet(name), PRO_TK_E_NOT_FOUND);
  session().Workspace() = u"work1";
  ASSERT_EQ(ProCurrentWorkspaceGet(name), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::u16string(name), u"work1");
}

}  // namespace
