// The name under which the host knows the model shown in the CAD program.
#include <filesystem>
#include <fstream>

#include "platform/Environment.h"
#include "platform/PathMapping.h"
#include "PlugInFixture.h"

namespace {

class DocumentNamingTest : public PlugInTest {
 protected:
  // A part shown in the current window, with its file data.
  sim::Model& Show(std::u16string name, sim::ModelFile file) {
    // The part is shown in the current window, so the plug-in's name building finds it as the
    // active model.
    sim::Model& part = sim::ModelBuilder::Part(std::move(name)).File(std::move(file)).Build();
    session().Show(part);
    return part;
  }
  std::pair<HRESULT, std::u16string> Build() {
    BstrHolder name;
    // The name is returned along with the result, even on failure, so tests compare both.
    const HRESULT hr = plugIn->BuildActiveDocName(name.Put());
    return {hr, name.ToU16String()};
  }
  std::u16string Active() {
    BSTR name = nullptr;
    EXPECT_EQ(plugIn->ActiveDocument(&name), S_OK);
    // Adopt takes ownership of the BSTR the call returned.
    return BstrHolder::Adopt(name).ToU16String();
  }
  static void Touch(std::u16string_view windowsPath) {
    // The Windows path is mapped to the local file system, so the probing of version files sees
    // what Touch creates.
    const std::filesystem::path file = platform::ToPosixPath(windowsPath);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "x";
  }
};

TEST_F(DocumentNamingTest, FolderWorkspaceMarkAndVersion) {
  struct Case {
    const char* what;
    std::optional<std::u16string> workspace;
    sim::ModelFile file;
    std::u16string expected;
  };
  // FileAt takes folder, device, server and version. A server gives a "\\srv" prefix, a device
  // gives "D:", slashes become backslashes, and a nonzero version adds ".3". "||" goes before the
  // file name when a workspace is set or the folder starts with an all-lower or all-upper case
  // scheme and a colon. "Wtws:" and "wtwsx/" get none.
  const Case cases[] = {
      {"server", {}, FileAt(u"/proj/", u"", u"srv", 3), u"\\\\srv\\proj\\bolt.prt.3"},
      {"device", {}, FileAt(u"\\parts\\", u"D", u"", 0), u"D:\\parts\\bolt.prt"},
      {"workspace, path elsewhere", u"ws1", FileAt(u"C:\\x\\", u"", u"", 0), u"C:\\x\\||bolt.prt"},
      {"workspace path", u"ws1", FileAt(u"ws1/dir/", u"", u"srv", 2), u"ws1\\dir\\||bolt.prt.2"},
      {"scheme", {}, FileAt(u"wtws:/srv/", u"", u"", 0), u"wtws:\\srv\\||bolt.prt"},
      {"upper-case scheme", {}, FileAt(u"ILWS:x/", u"", u"", 0), u"ILWS:x\\||bolt.prt"},
      {"mixed-case scheme", {}, FileAt(u"Wtws:x/", u"", u"", 0), u"Wtws:x\\bolt.prt"},
      {"scheme without colon", {}, FileAt(u"wtwsx/", u"", u"", 0), u"wtwsx\\bolt.prt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh session, so the previous workspace and model are gone.
    sim::Session::Reset();
    session().Workspace() = c.workspace;
    Show(u"bolt", c.file);
    EXPECT_EQ(Build(), std::make_pair(S_OK, c.expected));
  }
}

TEST_F(DocumentNamingTest, VersionOneIsProbedOnDisk) {
  // For version 1, "bolt.prt.1" is looked for on disk first, then "bolt.prt". With neither, the
  // result is E_FAIL along with the plain name.
  Show(u"bolt", FileAt(u"\\m\\", u"C", u"", 1));
  EXPECT_EQ(Build(), std::make_pair(E_FAIL, std::u16string(u"C:\\m\\bolt.prt"))) << "neither file";
  Touch(u"C:\\m\\bolt.prt");
  EXPECT_EQ(Build(), std::make_pair(S_OK, std::u16string(u"C:\\m\\bolt.prt"))) << "only the plain file";
  Touch(u"C:\\m\\bolt.prt.1");
  EXPECT_EQ(Build(), std::make_pair(S_OK, std::u16string(u"C:\\m\\bolt.prt.1")));
}

TEST_F(DocumentNamingTest, BothFixedWorkspaceFormsGiveTheSameName) {
  Show(u"bolt", FileAt(u"/proj/", u"", u"srv", 3));
  platform::ScopedEnv url(u"ORV_PE_SEND_WC_PATH", u"2");
  // The values "2" and "1" give the same name, which starts with "wtws:\\" and ends with
  // "\||bolt.prt".
  const std::u16string urlName = Build().second;
  platform::ScopedEnv backslash(u"ORV_PE_SEND_WC_PATH", u"1");
  EXPECT_EQ(Build().second, urlName);
  EXPECT_TRUE(urlName.starts_with(u"wtws:\\\\")) << platform::ToUtf8(urlName);
  EXPECT_TRUE(urlName.ends_with(u"\\||bolt.prt")) << platform::ToUtf8(urlName);
  // Any other value, or one outside int, selects neither form.
  for (const char16_t* value : {u"3x", u"4294967297", u"4294967298", u"-4294967295"}) {
    SCOPED_TRACE(platform::ToUtf8(value));
    platform::ScopedEnv other(u"ORV_PE_SEND_WC_PATH", value);
    EXPECT_EQ(Build().second, u"\\\\srv\\proj\\bolt.prt.3");
  }
}

TEST_F(DocumentNamingTest, AFamilyInstanceIsNamedByItsGeneric) {
  sim::Model& generic = sim::ModelBuilder::Part(u"bolt").File(FileAt(u"", u"", u"", 0)).FamilyTable().Build();
  // The instance is named by its generic, "bolt.prt"; an empty folder, device and server give the
  // bare file name.
  sim::Model& instance = sim::ModelBuilder::Part(u"bolt_m8").File(FileAt(u"", u"", u"", 0)).FamilyTable().InstanceOf(generic).Build();
  session().Show(instance);
  EXPECT_EQ(Build().second, u"bolt.prt");
}

TEST_F(DocumentNamingTest, WithoutAModelTheNameIsTheHostsText) {
  // With no model shown, ActiveDocument still succeeds and returns the host's no-active-document
  // text; version 7 later adds ".7".
  EXPECT_EQ(Active(), Text(u"PM_MSG_NO_ACT_DOC"));
  Show(u"bolt", FileAt(u"\\m\\", u"C", u"", 7));
  EXPECT_EQ(Active(), u"C:\\m\\bolt.prt.7");
}

TEST_F(DocumentNamingTest, UnreadableModelDataGivesNoName) {
  Show(u"bolt", FileAt(u"", u"", u"", 0));
  // When the model data cannot be read, the result is E_FAIL with an empty name.
  creoFaults().FailOnce("ProMdlDataGet", PRO_TK_GENERAL_ERROR);
  EXPECT_EQ(Build(), std::make_pair(E_FAIL, std::u16string()));
}

}  // namespace
