// Making the document the host names the current model of the CAD program.
#include <filesystem>
#include <fstream>

#include "platform/PathMapping.h"
#include "PlugInFixture.h"

namespace {

// Helpers over the plug-in fixture. They register models the simulated session can retrieve, read
// the document name the plug-in reports, ask the CAD API which model is current, and create files
// that on-disk probes can find.
class ModelOpeningTest : public PlugInTest {
 protected:
  // A part the session can retrieve by name, with its file data.
  void Store(std::u16string name, int type, sim::ModelFile file) {
    // The builder lambda captures name and type by value because it is stored by the session and
    // outlives this call. The lambda is handed over, not an already built model.
    session().StoreModel(
        name, type,
        [name, type]() -> sim::Model& { return sim::ModelBuilder(name, type).Build(); }, std::move(file));
  }
  // Adopt wraps the BSTR returned by GetModelName instead of copying it, and then converts it for
  // comparison.
  std::u16string DocName() { return BstrHolder::Adopt(plugIn->GetModelName()).ToU16String(); }
  std::u16string CurrentName() {
    ProMdl current = nullptr;
    // A failing status and a null handle both give the marker "(none)". The tests compare against
    // this marker when nothing is shown.
    if (ProMdlCurrentGet(&current) != PRO_TK_NO_ERROR || !current) return u"(none)";
    ProName name{};
    ProMdlNameGet(current, name);
    return name;
  }
  static void Touch(std::u16string_view windowsPath) {
    // Tests name files in Windows form, so the path is mapped to POSIX before the real file system
    // is touched.
    const std::filesystem::path file = platform::ToPosixPath(windowsPath);
    std::filesystem::create_directories(file.parent_path());
    // One byte is written so that the file exists for the plug-in's probe on disk.
    std::ofstream(file) << "x";
  }
};

TEST_F(ModelOpeningTest, WithNoModelShownTheNamedModelIsRetrievedAndShown) {
  Store(u"gear", PRO_MDL_PART, FileAt(u"C:\\m\\", u"", u"", 4));
  // The count is taken first, so only the visits caused by this open are compared.
  const int visits = creoFaults().CallCount("ProParameterVisit");
  // The request names version 2 while the stored file is version 4. The reported name follows the
  // file, as checked below.
  ASSERT_EQ(plugIn->OpenNamedModel(u"C:\\m\\gear.prt.2"), S_OK);
  EXPECT_EQ(CurrentName(), u"gear");
  EXPECT_EQ(DocName(), u"C:\\m\\gear.prt.4") << "the version of the file the model came from";
  EXPECT_EQ(creoFaults().CallCount("ProParameterVisit"), visits + 1) << "stored selections are read";
  ProMdl current = nullptr;
  ProMdlCurrentGet(&current);
  EXPECT_EQ(plugIn->GetCurrentModel(), current);
}

TEST_F(ModelOpeningTest, VersionZeroOrOneIsProbedOnDisk) {
  Store(u"gear", PRO_MDL_PART, FileAt(u"C:\\m\\", u"", u"", 1));
  // With no file on disk, both probes fail: neither gear.prt nor gear.prt.1 exists. The model is
  // still retrieved and stays current.
  EXPECT_EQ(plugIn->OpenNamedModel(u"C:\\m\\gear.prt"), E_FAIL) << "neither file";
  EXPECT_EQ(CurrentName(), u"gear") << "the model stays shown";

  // Reset empties the session, so each case starts with nothing stored or shown.
  sim::Session::Reset();
  Store(u"gear", PRO_MDL_PART, FileAt(u"C:\\m\\", u"", u"", 1));
  // Only the unversioned file exists, so the name keeps no version suffix.
  Touch(u"C:\\m\\gear.prt");
  ASSERT_EQ(plugIn->OpenNamedModel(u"C:\\m\\gear.prt"), S_OK);
  EXPECT_EQ(DocName(), u"C:\\m\\gear.prt");

  sim::Session::Reset();
  Store(u"gear", PRO_MDL_PART, FileAt(u"C:\\m\\", u"", u"", 1));
  // Only the .1 file exists, so the name gets that suffix even though the request had none.
  Touch(u"C:\\m\\gear.prt.1");
  ASSERT_EQ(plugIn->OpenNamedModel(u"C:\\m\\gear.prt"), S_OK);
  EXPECT_EQ(DocName(), u"C:\\m\\gear.prt.1");
}

TEST_F(ModelOpeningTest, AModelThatCannotBeRetrievedIsLoadedFromItsPath) {
  Store(u"gear", PRO_MDL_PART, FileAt(u"", u"", u"", 0));
  // Retrieval by name fails once, so the model must come from the requested path. The name is then
  // that path, with its version 3 unchanged.
  creoFaults().FailOnce("ProMdlRetrieve", PRO_TK_E_NOT_FOUND);
  ASSERT_EQ(plugIn->OpenNamedModel(u"D:\\lib\\gear.prt.3"), S_OK);
  EXPECT_EQ(CurrentName(), u"gear");
  EXPECT_EQ(DocName(), u"D:\\lib\\gear.prt.3");

  sim::Session::Reset();
  // After the reset nothing is stored and the file cannot be loaded, so nothing is current.
  EXPECT_EQ(plugIn->OpenNamedModel(u"D:\\lib\\nothing.prt"), E_FAIL);
  EXPECT_EQ(CurrentName(), u"(none)");
}

TEST_F(ModelOpeningTest, TheTypeComesFromTheNamesLastComponent) {
  // The directory name contains ".prt" on purpose. Only the last component, top.asm, may decide
  // the type.
  Store(u"top", PRO_MDL_ASSEMBLY, FileAt(u"C:\\x.prt.d\\", u"", u"", 5));
  ASSERT_EQ(plugIn->OpenNamedModel(u"C:\\x.prt.d\\top.asm"), S_OK);
  EXPECT_EQ(CurrentName(), u"top");
  EXPECT_EQ(DocName(), u"C:\\x.prt.d\\top.asm.5");
  EXPECT_EQ(plugIn->OpenNamedModel(u"C:\\m\\gear.drw"), E_FAIL);
  // The last component "gear" has no extension, so the ".prt" in the directory does not make it a
  // part.
  EXPECT_EQ(plugIn->OpenNamedModel(u"C:\\m.prt\\gear"), E_FAIL);
}

TEST_F(ModelOpeningTest, TheShownModelIsKeptWhenItIsTheOneAskedFor) {
  sim::Model& gear = sim::ModelBuilder::Part(u"gear").File(FileAt(u"\\m\\", u"c", u"", 4)).Build();
  session().Show(gear);
  const int retrievals = creoFaults().CallCount("ProMdlRetrieve");

  // The same name in another case, with the same version, keeps the shown model without a
  // retrieval. The document name takes the requested spelling.
  ASSERT_EQ(plugIn->OpenNamedModel(u"C:\\m\\Gear.PRT.4"), S_OK);
  EXPECT_EQ(DocName(), u"C:\\m\\Gear.PRT.4") << "the same name ignoring case keeps the host's form";
  // A different version of the shown file yields the name built from the shown file's own data:
  // c:\m\gear.prt.4.
  ASSERT_EQ(plugIn->OpenNamedModel(u"C:\\m\\Gear.PRT.5"), S_OK);
  EXPECT_EQ(DocName(), u"c:\\m\\gear.prt.4") << "another version of the shown file";
  EXPECT_EQ(creoFaults().CallCount("ProMdlRetrieve"), retrievals);
  EXPECT_EQ(plugIn->GetCurrentModel(), gear.Handle());
}

TEST_F(ModelOpeningTest, AnotherModelIsOpenedInAWindowOfItsOwn) {
  session().Show(sim::ModelBuilder::Part(u"shown").File(FileAt(u"", u"", u"", 0)).Build());
  Store(u"gear", PRO_MDL_PART, FileAt(u"\\m\\", u"C", u"", 2));
  const int windows = creoFaults().CallCount("ProObjectwindowCreate");
  ASSERT_EQ(plugIn->OpenNamedModel(u"C:\\m\\gear.prt"), S_OK);
  EXPECT_EQ(CurrentName(), u"gear");
  // Exactly one new object window is created for the newly shown model.
  EXPECT_EQ(creoFaults().CallCount("ProObjectwindowCreate"), windows + 1);
  EXPECT_EQ(DocName(), u"C:\\m\\gear.prt.2") << "named as the shown model is named";
}

TEST_F(ModelOpeningTest, AWorkspaceNameIsRetrievedOnlyFromTheCurrentWorkspace) {
  session().Show(sim::ModelBuilder::Part(u"shown").File(FileAt(u"", u"", u"", 0)).Build());
  Store(u"gear", PRO_MDL_PART, FileAt(u"", u"", u"", 0));
  session().Workspace() = u"work2";
  const int retrievals = creoFaults().CallCount("ProMdlRetrieve");
  // The workspace before "|" differs from the current work2. The request is refused before any
  // retrieval, and the shown model stays current.
  EXPECT_EQ(plugIn->OpenNamedModel(u"work1|gear.prt"), E_FAIL);
  EXPECT_EQ(creoFaults().CallCount("ProMdlRetrieve"), retrievals);
  EXPECT_EQ(CurrentName(), u"shown");

  // The workspace match ignores case, so WORK2 matches work2.
  ASSERT_EQ(plugIn->OpenNamedModel(u"WORK2|gear.prt"), S_OK);
  EXPECT_EQ(CurrentName(), u"gear");
  // A model opened through a workspace is named with "||" before its file name.
  EXPECT_EQ(DocName(), u"||gear.prt");
}

}  // namespace
