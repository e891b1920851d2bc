/*
 * Tests how the about box reads the help-about file below the folder named by TLX_ROOT182, takes a
 * version from it, and builds and shows the message box text. Before each test the fixture points
 * the root at C:\P, and WriteAboutFile writes the file the readers look for. The cases cover
 * version parsing, how lines are joined, a missing or relative root, the box's text, caption and
 * style, and a refusal when no host model can be made.
 */
#include "plugin/AboutBox.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ShellFixture.h"
#include "platform/MessageBox.h"
#include "plugin/CreoCommands.h"
#include "sim/host/MessageTexts.h"

namespace {

// Looks up a host message text by key; an unknown key gives an empty string, so the expected texts
// can still be composed.
std::u16string Text(std::u16string_view key) { return std::u16string(simhost::MessageText(key).value_or(u"")); }

class AboutBoxTest : public ShellTest {
 public:
  void SetUp() override {
    ShellTest::SetUp();
    // Both readers find the file through this variable, so changing or clearing it changes whether
    // a file is found at all.
    environment->Set(u"TLX_ROOT182", u"C:\\P");
  }
  void WriteAboutFile(std::string_view content) const {
    WriteFile(u"C:\\P\\commonfiles\\globalsettings\\install_help_about.txt", content);
  }
};

TEST_F(AboutBoxTest, TheVersionIsTheWordAfterTheFirstBlank) {
  struct Case {
    std::string_view file;
    std::u16string_view version;
  };
  // The version starts just after the first blank or tab and stops at the next blank or line
  // break, prefixed by "Version ": "KV 18.2 build 7" gives "Version 18.2", while "KV  18.2 x"
  // keeps the second blank, giving "Version  18.2".
  const Case cases[] = {
      {"KV 18.2 build 7", u"Version 18.2"},
      {"KV\t18.2\r\nmore", u"Version 18.2"},
      {"KV", u"Version "},              // the first word ends the file
      {"KV ", u"Version "},
      {"KV  18.2 x", u"Version  18.2"},  // the second blank belongs to the version
      {"", u"Version "},
  };
  for (const Case& c : cases) {
    WriteAboutFile(c.file);
    EXPECT_EQ(ReadAboutVersion(), c.version) << c.file;
  }
}

TEST_F(AboutBoxTest, TheAboutTextIsEveryLineWithItsBreak) {
  // Every line comes back with "\n", whether or not the file ends with one, so "one\ntwo" and
  // "one\ntwo\n" read the same; the UTF-8 file text arrives as the same UTF-16 text.
  const std::pair<std::string_view, std::u16string_view> cases[] = {
      {"one\ntwo", u"one\ntwo\n"}, {"one\ntwo\n", u"one\ntwo\n"}, {"", u""}, {"\n\n", u"\n\n"}, {"Größe", u"Größe\n"}};
  for (const auto& [file, text] : cases) {
    WriteAboutFile(file);
    EXPECT_EQ(ReadAboutText(), text) << file;
  }
}

TEST_F(AboutBoxTest, AMissingFileHasNoTextAndNoVersion) {
  EXPECT_FALSE(ReadAboutText());
  EXPECT_FALSE(ReadAboutVersion());
  WriteAboutFile("KV 18.2");
  // With the root unset, the file that was just written is no longer found.
  environment->Set(u"TLX_ROOT182", std::nullopt);
  EXPECT_FALSE(ReadAboutText());
  // Without a file the texts are joined as "A", a blank line, "L", "M", and no version line
  // follows; compare the empty file below, which still adds "Version ".
  EXPECT_EQ(BuildAboutText(u"A", u"L", u"M"), u"A\n\nL\nM\n");
}

// A root that is not an absolute path counts as none, even where it names the
// install folder from the working folder.
TEST_F(AboutBoxTest, ARelativeRootHasNoFile) {
  WriteAboutFile("KV 18.2");
  // The path leads from the working folder to the install folder and uses backslashes, so it names
  // the right place but is not absolute.
  std::string relative = std::filesystem::relative(PathOf(u"C:\\P"), std::filesystem::current_path()).string();
  std::replace(relative.begin(), relative.end(), '/', '\\');
  environment->Set(u"TLX_ROOT182", platform::ToUtf16(relative));
  EXPECT_FALSE(ReadAboutText());
  EXPECT_FALSE(ReadAboutVersion());
}

TEST_F(AboutBoxTest, TheBoxShowsTheHostsTextsTheFileAndTheBuild) {
  WriteAboutFile("KV 18.2 build\nline two\n");
  EXPECT_EQ(OnAbout(), 0);
  ASSERT_EQ(platform::RecordedMessageBoxes().size(), 1u);
  const platform::RecordedMessageBox box = platform::RecordedMessageBoxes()[0];
  // The layout is the about text, the legal text and the file's lines, each followed by a blank
  // line, then the second legal text and "Version 18.2 (". Only the closing ")" is checked for
  // what follows.
  const std::u16string expected = Text(u"CREO_PARAMETRIC_ABOUT_MSG") + u"\n\n" + Text(u"PI_MENU_ABOUT_LEGAL") +
                                  u"\n\nKV 18.2 build\nline two\n\n" + Text(u"PI_MENU_ABOUT_LEGAL2") +
                                  u"\nVersion 18.2 (";
  EXPECT_TRUE(box.text.starts_with(expected)) << platform::ToUtf8(box.text);
  EXPECT_TRUE(box.text.ends_with(u")"));
  EXPECT_EQ(box.caption, Text(u"PI_MENU_ABOUT_PLUGIN"));
  EXPECT_EQ(box.type, MB_TASKMODAL | MB_ICONINFORMATION);
  // An empty file leaves the text out.
  WriteAboutFile("");
  EXPECT_EQ(BuildAboutText(u"A", u"L", u"M"), u"A\n\nL\nM\nVersion ");
}

TEST_F(AboutBoxTest, WithoutAHostModelNothingIsShown) {
  // The first host model creation fails, so OnAbout returns E_FAIL before any box is shown.
  host->Faults().FailOnce("HostModel::Create", 1);
  EXPECT_EQ(OnAbout(), E_FAIL);
  EXPECT_TRUE(platform::RecordedMessageBoxes().empty());
}

}  // namespace
