// The session tool on STEP files that are broken or made to break it, run
// as its users run it: it refuses each with exit status 1 and one line that
// says why, and never dies of one; what the exchange format allows around
// the data it transfers.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SessionToolRunner.h"
#include "tests/common/StepTextEdits.h"
#include "tests/common/UniqueTempFolder.h"

namespace {

using step_text::DataText;

class SessionToolStepFile : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeUniqueTempFolder("qx-e2e-step-"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The tool on the text, written as `name` in the test's folder.
  ToolOutcome RunOn(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / name, std::ios::binary) << text;
    return SessionToolRunner(folder_).Run({"--model", name, "--output", "out.json"});
  }

  std::filesystem::path folder_;
};

// Each of these ended the tool by SIGSEGV, transferred a part of the file
// with exit status 0, or was refused without a word of why.
TEST_F(SessionToolStepFile, FilesTheReaderCannotTakeAreRefusedWithExitStatusOne) {
  const std::string hollow = DataText("brep-hollow.step");
  const std::string assembly = DataText("assembly.step");
  const std::string sub = step_text::DefinitionOf(assembly, "SUB");
  const std::size_t data = assembly.find("DATA;\n") + 6;
  const std::size_t half = assembly.find("\n#", (data + assembly.rfind("ENDSEC;")) / 2);
  std::string deepList;  // 70,000 deep, a thousand to a line
  for (int i = 0; i < 70; ++i) deepList += std::string(1000, '(') + "\n";
  deepList += "1.";
  for (int i = 0; i < 70; ++i) deepList += std::string(1000, ')') + "\n";
  std::string lastEndsecSpaced = hollow;
  lastEndsecSpaced.replace(lastEndsecSpaced.rfind("ENDSEC;"), 7, "ENDSEC ;");
  struct Case {
    const char* what;
    std::string text;
    std::string says;
  };
  const Case cases[] = {
      {"an assembly that contains itself", step_text::AddUsage(assembly, sub, sub),
       "the assembly \"SUB\" contains itself"},
      {"an assembly 6,000 levels deep", step_text::NestedAssembly(hollow, 6000),
       "the assembly \"A5999\" nests its components 6000 levels deep; the CAD session takes 25 levels at most"},
      {"an assembly 26 levels deep", step_text::NestedAssembly(hollow, 26), "nests its components 26 levels deep"},
      {"an assembly cut and closed again", assembly.substr(0, half + 1) + "ENDSEC;\nEND-ISO-10303-21;\n",
       "the STEP file refers to "},
      {"an empty edge loop no one uses", step_text::InsertBefore(hollow, "#9 = ", "#9999 = EDGE_LOOP('',());\n"),
       "line 20 (#9999 EDGE_LOOP): its list of edges is empty; the reader can't take it"},
      {"a vector without its direction", step_text::ReplaceLine(hollow, "#29 = ", "#29 = VECTOR('',$,1.);"),
       "the STEP reader cannot take #29 VECTOR"},
      {"a face without a surface", step_text::ReplaceLine(hollow, "#17 = ", "#17 = ADVANCED_FACE('',(#18),$,.F.);"),
       "the STEP reader cannot take #17 ADVANCED_FACE"},
      {"lists nested 70,000 deep",
       step_text::InsertBefore(hollow, "#9 = ",
                               "#9999 = CARTESIAN_POINT(''," + std::string(70000, '(') + std::string(70000, ')') + ");\n"),
       "lists nested more than 64 deep"},
      {"a text of 16,000 characters on a line",
       step_text::InsertBefore(hollow, "#9 = ", "#9999 = PRODUCT_CATEGORY('" + std::string(16000, 'x') + "','');\n"),
       "line 20 (#9999 PRODUCT_CATEGORY) holds a text of 16002 characters on one line"},
      {"a comment after which the file goes on", hollow + "/* appended */\n#1 = NOTHING();\n",
       "line 429: text after END-ISO-10303-21; ('#1')"},
      {"a list 70,000 deep behind a doubled quote",
       step_text::ReplaceLine(hollow, "#7 = ", "#7 = PRODUCT('HOLLOW','x''," + deepList + ",','',(#8));"),
       "line 18 (#7 PRODUCT): in the text 'x'',(((((((((((((((((((..., a doubled quote is followed by ','"},
      {"a tab after the product's name", step_text::ReplaceLine(hollow, "#7 = ", "#7 = PRODUCT('HOLLOW'\t,'HOLLOW','',(#8));"),
       "line 18 (#7 PRODUCT): the text 'HOLLOW' is followed by a tab, where the reader would not end it"},
      {"a blank before ENDSEC's ';'", lastEndsecSpaced, "line 426: ENDSEC must be followed directly by ';'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ToolOutcome run = RunOn("broken.step", c.text);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    EXPECT_TRUE(run.err.ends_with(": broken.step\n")) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  }
}

// Comments and blank lines before the header, a byte-order mark, a comment
// after the end and the end keyword in lower case were refused as "not a
// STEP file" or "cut short".
TEST_F(SessionToolStepFile, WhatTheFormatAllowsAroundTheDataIsTransferred) {
  const std::string hollow = DataText("brep-hollow.step");
  std::string lowerEnd = hollow;
  lowerEnd.replace(lowerEnd.rfind("END-ISO-10303-21;"), 17, "end-iso-10303-21;");
  const std::pair<const char*, std::string> cases[] = {
      {"a comment before the header", "/* exported by hand */\n" + hollow},
      {"blank lines before the header", "\n\n   \n" + hollow},
      {"a byte-order mark", "\xEF\xBB\xBF" + hollow},
      {"a comment after the end", hollow + "/* the end */\n"},
      {"the end keyword in lower case", lowerEnd},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    const ToolOutcome run = RunOn("allowed.step", text);
    EXPECT_EQ(run.status, 0) << run.err;
  }
}

// The documents a file names as where its product's shape is were read
// into the model, past every check the model meets: a document with a list
// 70,000 deep crashed the reader, a FIFO hung the run, a file that names
// itself was read again until its path grew too long, a file of three
// boxes added their faces.
// None is opened now: the model's own faces are read once, and a warning
// names each document left out.
TEST_F(SessionToolStepFile, DocumentsAFileNamesAreNotRead) {
  const std::string hollow = DataText("brep-hollow.step");
  // The product's definition names the document as its file.
  const auto namingInItsDefinition = [&](const std::string& document) {
    return step_text::InsertBefore(
        step_text::ReplaceLine(hollow, "#5 = ",
                               "#5 = PRODUCT_DEFINITION_WITH_ASSOCIATED_DOCUMENTS('design','',#6,#9,(#9100));"),
        "#9 = ", "#9100 = DOCUMENT('doc','" + document + "','',#9101);\n#9101 = DOCUMENT_TYPE('cad_filename');\n");
  };
  // A reference applied to the product's definition names it.
  const auto namingInAReference = [&](const std::string& document) {
    return step_text::InsertBefore(
        hollow, "#9 = ",
        "#9200 = DOCUMENT_TYPE('');\n#9201 = DOCUMENT_FILE('" + document + "','',$,#9200,'',$);\n"
        "#9202 = APPLIED_DOCUMENT_REFERENCE(#9201,'',(#5));\n"
        "#9203 = IDENTIFICATION_ROLE('external document id and location',$);\n"
        "#9204 = EXTERNAL_SOURCE(IDENTIFIER('" + document + "'));\n"
        "#9205 = APPLIED_EXTERNAL_IDENTIFICATION_ASSIGNMENT('" + document + "',#9203,#9204,(#9201));\n"
        "#9206 = DOCUMENT_REPRESENTATION_TYPE('digital',#9201);\n");
  };
  std::ofstream(folder_ / "deep.stp", std::ios::binary) << step_text::InsertBefore(
      hollow, "#9 = ", "#9999 = CARTESIAN_POINT(''," + std::string(70000, '(') + std::string(70000, ')') + ");\n");
  ASSERT_EQ(::mkfifo((folder_ / "fifo.stp").c_str(), 0600), 0);
  std::ofstream(folder_ / "boxes.stp", std::ios::binary) << DataText("assembly.step");
  const std::string byDefinition = "#5 PRODUCT_DEFINITION_WITH_ASSOCIATED_DOCUMENTS";
  const struct {
    const char* what;
    std::string name;  // the model's
    std::string text;
    std::string document;
    std::string namedBy;
  } cases[] = {
      {"a document with a list 70,000 deep", "deep-named.stp", namingInItsDefinition("deep.stp"), "deep.stp",
       byDefinition},
      {"a FIFO", "fifo-named.stp", namingInItsDefinition("fifo.stp"), "fifo.stp", byDefinition},
      {"the file itself", "self.stp", namingInItsDefinition("./self.stp"), "./self.stp", byDefinition},
      {"a file of three boxes", "boxes-named.stp", namingInAReference("boxes.stp"), "boxes.stp",
       "#9202 APPLIED_DOCUMENT_REFERENCE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ToolOutcome run = RunOn(c.name, c.text);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "warning: the external document \"" + c.document + "\" named by " + c.namedBy +
                           " was not read: only the model's own file is read\n");
    EXPECT_NE(run.out.find("parts 1, bodies 1, faces 8,"), std::string::npos) << run.out;
  }
}

}  // namespace
