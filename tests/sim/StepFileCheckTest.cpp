// The check a STEP file passes before the reader builds anything of it: what
// the exchange format allows around the data is taken, and each thing the
// reader could not survive or would read wrongly is refused in one line
// that says what and where.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/creo/StepFileCheck.h"
#include "tests/common/StepTextEdits.h"

namespace sim {
namespace {

// An exchange file around the given entity lines.
std::string Exchange(const std::string& data) {
  return "ISO-10303-21;\n"
         "HEADER;\n"
         "FILE_DESCRIPTION((''),'2;1');\n"
         "FILE_NAME('','',(''),(''),'','','');\n"
         "FILE_SCHEMA(('AUTOMOTIVE_DESIGN'));\n"
         "ENDSEC;\n"
         "DATA;\n" +
         data +
         "ENDSEC;\n"
         "END-ISO-10303-21;\n";
}

const std::string kPoint = "#1 = CARTESIAN_POINT('',(0.,0.,0.));\n";

// One product P, of no shape, that the assemblies below are built around.
const std::string kPart = Exchange(
    "#1 = APPLICATION_CONTEXT('');\n"
    "#2 = PRODUCT_CONTEXT('',#1,'mechanical');\n"
    "#3 = PRODUCT_DEFINITION_CONTEXT('part definition',#1,'design');\n"
    "#4 = PRODUCT('P','P','',(#2));\n"
    "#5 = PRODUCT_DEFINITION_FORMATION('','',#4);\n"
    "#6 = PRODUCT_DEFINITION('design','',#5,#3);\n"
    "#7 = PRODUCT_DEFINITION_SHAPE('','',#6);\n"
    "#8 = SHAPE_REPRESENTATION('',(),#9);\n"
    "#9 = REPRESENTATION_CONTEXT('','');\n"
    "#10 = SHAPE_DEFINITION_REPRESENTATION(#7,#8);\n");

// Entities #1 to #count, each referring to the next; the last to none.
std::string ReferenceChain(int count) {
  std::string data;
  for (int i = 1; i < count; ++i) data += "#" + std::to_string(i) + " = LINK(#" + std::to_string(i + 1) + ");\n";
  return data + "#" + std::to_string(count) + " = LINK($);\n";
}

std::string Nested(int depth) { return std::string(depth, '(') + "1." + std::string(depth, ')'); }

struct Case {
  const char* what;
  std::string text;
  std::string refusal;  // what the one line says; empty when the file is taken
};

TEST(StepFileCheck, TakesWhatTheFormatAllowsAndRefusesWhatTheReaderCannotTake) {
  const std::string plain = Exchange(kPoint);
  std::string lowerCase = plain;
  lowerCase.replace(lowerCase.find("ISO-10303-21;"), 13, "iso-10303-21;");
  lowerCase.replace(lowerCase.find("END-ISO-10303-21;"), 17, "end-iso-10303-21;");
  const std::string oneLineOf1024 = "'" + std::string(1022, 'x') + "'";
  const std::string withText = Exchange("#1 = PRODUCT_CATEGORY('a\nb','');\n");
  const std::string inAssembly = step_text::NestedAssembly(kPart, 1);
  std::string brokenText;
  for (int line = 0; line < 200; ++line) brokenText += std::string(80, 'x') + "\n";

  const Case cases[] = {
      {"plain", plain, ""},
      {"a comment and blank lines before it", "/* written by hand */\n\n  \n" + plain, ""},
      {"lower-case keywords", lowerCase, ""},
      {"a comment after the end", plain + "/* end */\n", ""},
      {"complex, typed and binary values",
       Exchange("#1 = ( LENGTH_UNIT() NAMED_UNIT(*) SI_UNIT(.MILLI.,.METRE.) );\n"
                "#2 = MEASURE_WITH_UNIT(LENGTH_MEASURE(2.5E-3),#1);\n#3 = BINARY_THING(\"0FA\",-1,+2.,.T.);\n"),
       ""},
      {"a token of 1,024 characters on a line", Exchange("#1 = PRODUCT_CATEGORY(" + oneLineOf1024 + ",'');\n"), ""},
      {"a long text broken over lines", Exchange("#1 = PRODUCT_CATEGORY('" + brokenText + "','');\n"), ""},
      {"lists nested 64 deep", Exchange("#1 = LIST_OF" + Nested(64) + ";\n"), ""},
      {"a chain of 512 references", Exchange(ReferenceChain(513)), ""},
      {"an assembly 25 levels deep", step_text::NestedAssembly(kPart, 25), ""},

      {"empty", "", "not a STEP file (it does not begin with ISO-10303-21;)"},
      {"other text", "solid cube\nendsolid\n", "not a STEP file (it does not begin with ISO-10303-21;)"},
      {"a space inside the start keyword", "ISO-10303-21 ;" + plain.substr(13),
       "line 1: ISO-10303-21 must be followed directly by ';'"},
      {"cut between entities", plain.substr(0, plain.find("ENDSEC;\nEND")),
       "the STEP file is cut short (it ends before END-ISO-10303-21;)"},
      {"cut inside an entity", plain.substr(0, plain.find("0.,0.)")),
       "the STEP file is cut short (it ends inside #1 CARTESIAN_POINT at line 8)"},
      {"cut inside a text", withText.substr(0, withText.find("b',")),
       "the STEP file is cut short (it ends inside a text begun at line 8)"},
      {"an unclosed comment", plain + "/* end\n", "the STEP file is cut short (it ends inside a comment begun at line 11)"},
      {"text after the end", plain + "END-ISO-10303-21;\n",
       "line 11: text after END-ISO-10303-21; ('END-ISO-10303-21'), where only comments may follow"},
      {"a second DATA section", Exchange(kPoint + "ENDSEC;\nDATA;\n" + kPoint),
       "line 10: a second DATA section, which the reader does not take"},
      {"a list left open", Exchange("#1 = CARTESIAN_POINT('',(0.,0.,0.);\n"),
       "line 8 (#1 CARTESIAN_POINT): ',' or ')' expected, not ';'"},
      {"a control character", Exchange("#1 = CARTESIAN_POINT('',(0.,\x01 0.,0.));\n"),
       "line 8 (#1 CARTESIAN_POINT): a value expected, not '\\x01'"},
      {"an entity number too large for the reader", Exchange("#4294967297 = CARTESIAN_POINT('',(0.,0.,0.));\n"),
       "line 8: '#4294967297' is a larger entity number than the reader takes (up to #2147483647)"},
      {"a token of 1,025 characters on a line",
       Exchange("#1 = PRODUCT_CATEGORY('" + std::string(1023, 'x') + "','');\n"),
       "line 8 (#1 PRODUCT_CATEGORY) holds a text of 1025 characters on one line, longer than the reader takes (1024)"},
      {"a long comment", Exchange(kPoint + "/*" + std::string(5000, '*') + "*/\n"),
       "line 9 holds a comment of 5004 characters on one line"},
      {"a long name", Exchange("#1 = " + std::string(2000, 'A') + "(1.);\n"), "line 8 (#1) holds a word of 2000 characters"},
      {"lists nested 70,000 deep", Exchange("#1 = CARTESIAN_POINT('',(" + Nested(70000) + "));\n"),
       "line 8 (#1 CARTESIAN_POINT): lists nested more than 64 deep, deeper than the reader takes"},
      {"an entity defined twice", Exchange(kPoint + kPoint),
       "the STEP file defines #1 twice (lines 8 and 9), so a reference to it is ambiguous"},
      {"references to entities the file does not hold",
       Exchange("#1 = POLY_LOOP('',(#7,#8,#7));\n#2 = POLY_LOOP('',(#1,#8));\n"),
       "the STEP file refers to 2 entities it does not hold (the first, #7, from #1 POLY_LOOP at line 8)"},
      {"an entity referring to itself", Exchange("#1 = LINK(#1);\n"), "#1 LINK at line 8 refers back to itself"},
      {"a representation that maps itself",
       Exchange("#1 = SHAPE_REPRESENTATION('',(#3),#4);\n#2 = REPRESENTATION_MAP(#5,#1);\n#3 = MAPPED_ITEM('',#2,#5);\n"
                "#4 = REPRESENTATION_CONTEXT('','');\n#5 = AXIS2_PLACEMENT_3D('',#6,$,$);\n"
                "#6 = CARTESIAN_POINT('',(0.,0.,0.));\n"),
       "#1 SHAPE_REPRESENTATION at line 8 refers back to itself through #3 MAPPED_ITEM at line 10"},
      {"a chain of 513 references", Exchange(ReferenceChain(514)),
       "#1 LINK at line 8 begins a chain of 513 references, deeper than the reader takes (512)"},
      {"a product used in itself", step_text::AddUsage(kPart, "6", "6"), "the assembly \"P\" contains itself"},
      {"two products used in each other",
       step_text::AddUsage(inAssembly, "6", step_text::DefinitionOf(inAssembly, "A0")),
       "the assembly \"A0\" contains itself (A0 > P > A0)"},
      {"an assembly 26 levels deep", step_text::NestedAssembly(kPart, 26),
       "the assembly \"A25\" nests its components 26 levels deep; the CAD session takes 25 levels at most"},
      {"an assembly 6,000 levels deep", step_text::NestedAssembly(kPart, 6000),
       "the assembly \"A5999\" nests its components 6000 levels deep"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StepFileCheck check = CheckStepText(c.text);
    if (c.refusal.empty()) {
      EXPECT_EQ(check.problem, "");
    } else {
      EXPECT_NE(check.problem.find(c.refusal), std::string::npos) << check.problem;
      EXPECT_EQ(check.problem.find('\n'), std::string::npos) << "one line";
    }
    EXPECT_TRUE(check.warnings.empty());
    EXPECT_EQ(check.readerStart, 0u);
  }
}

// A byte-order mark is no part of an exchange file, but editors add one:
// the reader gets the text after it, and the user hears why.
TEST(StepFileCheck, AByteOrderMarkIsLeftOutWithAWarning) {
  const StepFileCheck check = CheckStepText("\xEF\xBB\xBF" + Exchange(kPoint));
  EXPECT_EQ(check.problem, "");
  EXPECT_EQ(check.readerStart, 3u);
  ASSERT_EQ(check.warnings.size(), 1u);
  EXPECT_NE(check.warnings[0].find("byte-order mark"), std::string::npos) << check.warnings[0];
}

}  // namespace
}  // namespace sim
