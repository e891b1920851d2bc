// The check a STEP file passes before the reader builds anything of it: what
// the exchange format allows around the data is taken, and each thing the
// reader could not survive or would read wrongly is refused in one line
// that says what and where.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/creo/SessionStepRules.h"
#include "sim/step/child/StepFileCheck.h"
#include "tests/common/StepTextEdits.h"

namespace sim {
using namespace simstep;
namespace {

// The check as the session runs it: components nested no deeper than a
// component path of the session holds.
StepFileCheck Check(std::string_view text, std::uint64_t slowWork = kStepSlowListWork) {
  // The session's assembly depth limit is what the cases below expect to let 25 levels through and
  // refuse 26. slowWork is lowered only in the test of list squares.
  return CheckStepText(text, SessionStepRules().assemblyDepthLimit, slowWork);
}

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

// A single entity #1, used alone, or twice over to define #1 twice.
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
  // count entities hold count - 1 references: ReferenceChain(513) is a chain of 512, which is
  // taken, and 514 gives 513, which is refused.
  std::string data;
  for (int i = 1; i < count; ++i) data += "#" + std::to_string(i) + " = LINK(#" + std::to_string(i + 1) + ");\n";
  return data + "#" + std::to_string(count) + " = LINK($);\n";
}

// Nested(2) is "((1.))": depth opening brackets, one value, then depth closing brackets.
std::string Nested(int depth) { return std::string(depth, '(') + "1." + std::string(depth, ')'); }

// The cases that share ExpectChecked's rules.
struct Case {
  const char* what;
  std::string text;
  std::string refusal;  // what the one line says; empty when the file is taken
};

// Each file taken without a word, or refused with a line that says what the
// case says (quoting the file's bytes as they are: the tool shows them).
template <std::size_t kCount>
void ExpectChecked(const Case (&cases)[kCount]) {
  // A refusal is matched as a substring, so a case may quote only the part of the line that tells
  // it apart from the rest.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StepFileCheck check = Check(c.text);
    if (c.refusal.empty()) {
      EXPECT_EQ(check.problem, "");
    } else {
      EXPECT_NE(check.problem.find(c.refusal), std::string::npos) << check.problem;
    }
    // None of these files holds a byte-order mark or a text that is not UTF-8, so none gets a
    // warning and the reader starts at byte 0.
    EXPECT_TRUE(check.warnings.empty());
    EXPECT_EQ(check.readerStart, 0u);
  }
}

TEST(StepFileCheck, TakesWhatTheFormatAllowsAndRefusesWhatTheReaderCannotTake) {
  const std::string plain = Exchange(kPoint);
  std::string lowerCase = plain;
  // 13 and 17 are the lengths of the start and end keywords. The first find hits the file's
  // opening keyword, not the one inside END-ISO-10303-21;.
  lowerCase.replace(lowerCase.find("ISO-10303-21;"), 13, "iso-10303-21;");
  lowerCase.replace(lowerCase.find("END-ISO-10303-21;"), 17, "end-iso-10303-21;");
  // 1022 x's and two quotes make a token of exactly 1,024 characters, the longest one line may
  // hold; the refused case below uses 1023 x's for 1,025.
  const std::string oneLineOf1024 = "'" + std::string(1022, 'x') + "'";
  // A text with a line break inside, so the file can be cut inside the text.
  const std::string withText = Exchange("#1 = PRODUCT_CATEGORY('a\nb','');\n");
  // P inside one assembly; the refusal below names that assembly A0 and builds a loop from it back
  // through P.
  const std::string inAssembly = step_text::NestedAssembly(kPart, 1);
  std::string brokenText;
  // 200 lines of 81 bytes keep the whole text at 16,202 bytes with its quotes, under the reader's
  // 16,383, while no single line comes near 1,024.
  for (int line = 0; line < 200; ++line) brokenText += std::string(80, 'x') + "\n";

  // The first group is taken and the rest refused. The pairs 1,024/1,025 characters, 64/70,000
  // levels of lists, 512/513 references and 25/26 assembly levels straddle each limit.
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

      {"empty", "", "not a STEP file (it is empty)"},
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
       "line 8 (#1 CARTESIAN_POINT): a value expected, not '\x01'"},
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
  // Each case is checked on its own, with the session's rules.
  ExpectChecked(cases);
}

// Where the reader would cut the text into other tokens than the format
// does, whatever it reads differently is hidden from the check or lost
// without a word: each such file is refused at the line where the two part.
TEST(StepFileCheck, TextsAndBlanksAreReadAsTheReaderReadsThem) {
  // A PRODUCT with the given leading values, plus the contexts it refers to, so only the tokens
  // under test can be refused.
  const auto product = [](const std::string& values) {
    return Exchange("#1 = PRODUCT(" + values + ",'','',(#2));\n#2 = PRODUCT_CONTEXT('',#3,'mechanical');\n"
                    "#3 = APPLICATION_CONTEXT('');\n");
  };
  // The 70,000 brackets are spread over lines of 1,000, so that no line limit decides the case and
  // only the doubled quote does.
  std::string deepList;  // 70,000 deep, a thousand to a line
  for (int i = 0; i < 70; ++i) deepList += std::string(1000, '(') + "\n";
  deepList += "1.";
  for (int i = 0; i < 70; ++i) deepList += std::string(1000, ')') + "\n";
  // 'xx..x' of `bytes` bytes with its quotes and line breaks.
  const auto textOverLines = [](std::size_t bytes) {
    // The returned text is exactly `bytes` bytes with both quotes, with a line break where the
    // size reaches 79 modulo 80. With the ',' after it, 16382 makes 16,383 bytes, which is taken,
    // and 16383 makes 16,384, which is refused.
    std::string text = "'";
    while (text.size() + 1 < bytes) text += text.size() % 80 == 79 ? '\n' : 'x';
    return text + "'";
  };
  // A doubled quote followed by ',' or ')' is refused even inside a valid text, because the reader
  // would end the text there. Blanks after a closing quote are taken; a tab, a comment or a zero
  // byte there is not.
  const Case cases[] = {
      {"doubled quotes inside a text", product("'it''s ''M8'' steel','x'''"), ""},
      {"a text ended by blanks and line breaks before ','", product("'HOLLOW' \r\n  ,'x'"), ""},
      {"an entity number with a tab before '='", Exchange("#1\t= CARTESIAN_POINT('',(0.,0.,0.));\n"), ""},
      {"a text over lines of 16,383 bytes to the ',' after it", product(textOverLines(16382) + ",'x'"), ""},
      {"a run of 1,024 zero bytes", Exchange(kPoint + std::string(1024, '\0') + "\n"), ""},

      {"a list 70,000 deep behind a doubled quote", product("'x''," + deepList + ",'"),
       "line 8 (#1 PRODUCT): in the text 'x''," + std::string(19, '(') +
           "..., a doubled quote is followed by ',', where the reader would end the text and read what follows as "
           "values"},
      {"a doubled quote before ',' in a valid text", product("'Size ''M8'', steel'"),
       "line 8 (#1 PRODUCT): in the text 'Size ''M8'', steel', a doubled quote is followed by ','"},
      {"a doubled quote before blanks and ')'", product("'a''\n )'"), "line 8 (#1 PRODUCT): in the text 'a''\n )'"},
      {"a tab after a closing quote", product("'HOLLOW'\t,'x'"),
       "line 8 (#1 PRODUCT): the text 'HOLLOW' is followed by a tab, where the reader would not end it but read on "
       "into what follows"},
      {"a comment after a closing quote", product("'HOLLOW' /* name */,'x'"),
       "line 8 (#1 PRODUCT): the text 'HOLLOW' is followed by a comment"},
      {"a zero byte after a closing quote", product(std::string("'HOLLOW'\0,'x'", 12)),
       "line 8 (#1 PRODUCT): the text 'HOLLOW' is followed by a zero byte"},
      {"a text over lines of 16,384 bytes to the ',' after it", product(textOverLines(16383) + ",'x'"),
       "line 8 (#1 PRODUCT) begins a text of 16384 bytes from its opening quote to the ',' or ')' after it, longer "
       "than the reader takes (16383)"},
      {"an entity number with a line break before '='", Exchange("#1\n= CARTESIAN_POINT('',(0.,0.,0.));\n"),
       "line 8: '#1' is not followed by '=' on its line (with only spaces or tabs between), so the reader would not "
       "take it as the number of the entity that follows"},
      {"an entity number with a comment before '='", Exchange("#1 /* c */ = CARTESIAN_POINT('',(0.,0.,0.));\n"),
       "line 8: '#1' is not followed by '=' on its line"},
      {"a run of 1,025 zero bytes", Exchange(kPoint + std::string(1025, '\0') + "\n"),
       "line 9 holds a run of 1025 zero bytes, longer than the reader takes (1024)"},
      {"an entity name with 1,100 blanks after it",
       Exchange("#1 = LINK(#2" + std::string(1100, ' ') + ");\n#2 = LINK($);\n"),
       "line 8 (#1 LINK) holds an entity name with the blanks after it of 1102 characters on one line"},
      {"a type name with '-'", Exchange("#1 = CARTESIAN-POINT('',(0.,0.,0.));\n"),
       "line 8 (#1 CARTESIAN-POINT): 'CARTESIAN-POINT' is no type name the reader takes"},
      {"an exponent in lower case", Exchange("#1 = CARTESIAN_POINT('',(0.,0.,1.e0));\n"),
       "line 8 (#1 CARTESIAN_POINT): ',' or ')' expected, not 'e0'"},
      {"an exponent without a point", Exchange("#1 = CARTESIAN_POINT('',(0.,0.,1E0));\n"),
       "line 8 (#1 CARTESIAN_POINT): ',' or ')' expected, not 'E0'"},
      {"an enumeration in lower case", Exchange("#1 = EDGE_CURVE('',#2,#2,#2,.t.);\n#2 = LINK($);\n"),
       "line 8 (#1 EDGE_CURVE): a value expected, not '.t.'"},
      {"a binary in lower case", Exchange("#1 = BINARY_THING(\"0fa\");\n"),
       "line 8 (#1 BINARY_THING): a value expected, not '\"0fa\"'"},
  };
  // Taken files must give no warning and no shifted start here either.
  ExpectChecked(cases);
}

// A text in bytes that are not UTF-8 (a name in ISO 8859-1, as older
// exporters write it) is handed to the reader read as ISO 8859-1, with one
// warning for each record that holds such texts; a text in UTF-8, and the
// format's own escapes, are not touched.
TEST(StepFileCheck, TextsThatAreNotUtf8AreReadAsLatin1WithOneWarningEach) {
  // The entity body without its number; the cases put "#n = " before it.
  const auto product = [](const std::string& name, const std::string& id) {
    return "PRODUCT('" + name + "','" + id + "','',());\n";
  };
  // A name with one byte that is not valid UTF-8, used both as a name and as an id.
  const std::string latin1 = "HOL\xE9LOW";
  const std::string latin1Warning =
      " holds a text in bytes that are not UTF-8 ('HOL\xE9LOW'); it was read as ISO 8859-1";
  // A warning is made for each record, even when it holds two such texts. latin1Texts has one span
  // for each text, quotes included.
  const struct {
    const char* what;
    std::string text;
    std::vector<std::string> warnings;
    std::vector<std::string> latin1Texts;
  } cases[] = {
      {"UTF-8", Exchange("#1 = " + product("HOL\xC3\xA9LOW", "\xF0\x9F\x94\xA9")), {}, {}},
      {"escapes", Exchange("#1 = " + product("HOL\\X\\E9LOW", "HOL\\X2\\00E9\\X0\\LOW")), {}, {}},
      {"two texts of one entity in ISO 8859-1", Exchange("#1 = " + product(latin1, latin1)),
       {"#1 PRODUCT" + latin1Warning}, {"'" + latin1 + "'", "'" + latin1 + "'"}},
      {"texts of two entities, one with an escape beside", Exchange("#1 = " + product(latin1, "") + "#2 = " +
                                                                    product("\\X\\E9 \xE9", "")),
       {"#1 PRODUCT" + latin1Warning,
        "#2 PRODUCT holds a text in bytes that are not UTF-8 ('\\X\\E9 \xE9'); it was read as ISO 8859-1"},
       {"'" + latin1 + "'", "'\\X\\E9 \xE9'"}},
      {"UTF-8 cut short", Exchange("#1 = " + product("caf\xC3", "")), {"#1 PRODUCT holds a text in bytes that are not "
                                                                         "UTF-8 ('caf\xC3'); it was read as ISO 8859-1"},
       {"'caf\xC3'"}},
      {"an overlong form and a surrogate in UTF-8's form",
       Exchange("#1 = " + product("\xC0\xAF", "") + "#2 = " + product("\xED\xA0\x80", "")),
       {"#1 PRODUCT holds a text in bytes that are not UTF-8 ('\xC0\xAF'); it was read as ISO 8859-1",
        "#2 PRODUCT holds a text in bytes that are not UTF-8 ('\xED\xA0\x80'); it was read as ISO 8859-1"},
       {"'\xC0\xAF'", "'\xED\xA0\x80'"}},
      {"a text of the header", step_text::ReplaceLine(Exchange(kPoint), "FILE_NAME(", "FILE_NAME('M\xFCller','',(''),(''),'','','');"),
       {"the header's FILE_NAME holds a text in bytes that are not UTF-8 ('M\xFCller'); it was read as ISO 8859-1"},
       {"'M\xFCller'"}},
  };
  // Each of these files is taken: a text that is not UTF-8 is read with a warning, never refused.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const StepFileCheck check = Check(c.text);
    EXPECT_EQ(check.problem, "");
    EXPECT_EQ(check.warnings, c.warnings);
    std::vector<std::string> texts;
    // The spans are offsets into the checked text, so cutting them out shows exactly which texts
    // will be read as ISO 8859-1.
    for (const StepTextSpan& span : check.latin1Texts) texts.push_back(c.text.substr(span.offset, span.length));
    EXPECT_EQ(texts, c.latin1Texts);
  }
}

// The reader is handed a text in ISO 8859-1 longer than the file holds it
// (each byte from 0x80 two): what it takes of a token on one line (1,024)
// and of a text in all (16,383 bytes) holds for what it is handed, so that
// it does not fail the read without a reason on a text the check let pass.
TEST(StepFileCheck, TheReadersLimitsHoldForATextAsItIsHandedIt) {
  const auto product = [](const std::string& name) { return Exchange("#1 = PRODUCT(" + name + ",'','',());\n"); };
  // `lines` lines of `perLine` bytes `c`.
  const auto text = [](std::size_t lines, std::size_t perLine, char c) {
    // A text of `lines` lines, each of `perLine` bytes, with line breaks only between lines.
    std::string t = "'";
    for (std::size_t i = 0; i < lines; ++i) t += std::string(perLine, c) + (i + 1 < lines ? "\n" : "");
    return t + "'";
  };
  // As handed to the reader, 510 bytes become 1,020 and 1,022 with the quotes, which is taken; 520
  // become 1,042, which is refused. Twenty lines of 500 become 20,000, plus 19 breaks, two quotes
  // and the ',' for 20,022; in ASCII the same text comes to 10,022.
  const struct {
    const char* what;
    std::string text;
    std::string refusal;  // empty when taken
  } cases[] = {
      {"a line of 510 bytes in ISO 8859-1", product(text(1, 510, '\xE9')), ""},
      {"a line of 520 bytes in ISO 8859-1", product(text(1, 520, '\xE9')),
       "line 8 (#1 PRODUCT) holds a text of 1042 characters on one line, longer than the reader takes (1024)"},
      {"20 lines of 500 bytes in ISO 8859-1", product(text(20, 500, '\xE9')),
       "line 8 (#1 PRODUCT) begins a text of 20022 bytes from its opening quote to the ',' or ')' after it, longer "
       "than the reader takes (16383)"},
      {"20 lines of 500 bytes in ASCII", product(text(20, 500, 'e')), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Unlike ExpectChecked, the whole refusal line must match exactly.
    EXPECT_EQ(Check(c.text).problem, c.refusal);
  }
}

// The envelope as the reader takes it: its keywords with ';' directly
// after them, one DATA section without parameters, none of the sections
// a later edition of the format added.
TEST(StepFileCheck, TheEnvelopeIsTheOneTheReaderTakes) {
  const std::string plain = Exchange(kPoint);
  // The search starts at `after`, so passing DATA;'s offset reaches the data's ENDSEC instead of
  // the header's.
  const auto replaced = [&](const std::string& from, const std::string& to, std::size_t after = 0) {
    std::string text = plain;
    return text.replace(text.find(from, after), from.size(), to);
  };
  const Case cases[] = {
      {"a blank before HEADER's ';'", replaced("HEADER;", "HEADER ;"),
       "line 2: HEADER must be followed directly by ';', as in HEADER;"},
      {"a comment before DATA's ';'", replaced("DATA;", "DATA/* data */;"),
       "line 7: DATA must be followed directly by ';', as in DATA;"},
      {"a line break before the header's ENDSEC ';'", replaced("ENDSEC;", "ENDSEC\n;"),
       "line 6: ENDSEC must be followed directly by ';', as in ENDSEC;"},
      {"a blank before the data's ENDSEC ';'", replaced("ENDSEC;", "ENDSEC ;", plain.find("DATA;")),
       "line 9: ENDSEC must be followed directly by ';', as in ENDSEC;"},
      {"a DATA section with parameters", replaced("DATA;", "DATA('geometry',('AUTOMOTIVE_DESIGN'));"),
       "line 7: a DATA section with parameters, which the reader does not take (it reads DATA; alone)"},
      {"an ANCHOR section", replaced("DATA;", "ANCHOR;\n<origin> = #1;\nENDSEC;\nDATA;"),
       "line 7: an ANCHOR section, which the reader does not take: it belongs to edition 3 of the exchange format, "
       "and the reader reads a HEADER and one DATA section only"},
      {"a REFERENCE section", replaced("DATA;", "REFERENCE;\n#10 = <other.stp#1>;\nENDSEC;\nDATA;"),
       "line 7: a REFERENCE section, which the reader does not take: it belongs to edition 3"},
      {"a SIGNATURE section", plain + "SIGNATURE;\n0F12;\nENDSEC;\n",
       "line 11: a SIGNATURE section, which the reader does not take: it belongs to edition 3"},
  };
  ExpectChecked(cases);
}

// The reader reads the first element of these lists, or every row as long
// as the first, without asking how many there are: emptied, each crashes it.
TEST(StepFileCheck, ListsTheReaderNeedsFilledAreRefusedEmpty) {
  // The two points, #2 and #3, that the curve and surface lists refer to.
  const std::string points = "#2 = CARTESIAN_POINT('',(0.,0.,0.));\n#3 = CARTESIAN_POINT('',(1.,0.,0.));\n";
  // A rational B-spline surface as a complex instance: two rows of two control points, u and v
  // multiplicities, knots and two rows of weights.
  const std::string surface =
      "( BOUNDED_SURFACE() B_SPLINE_SURFACE(1,1,((#2,#3),(#2,#3)),.UNSPECIFIED.,.F.,.F.,.F.) "
      "B_SPLINE_SURFACE_WITH_KNOTS((2,2),(2,2),(0.,1.),(0.,1.),.UNSPECIFIED.) GEOMETRIC_REPRESENTATION_ITEM() "
      "RATIONAL_B_SPLINE_SURFACE(((1.,1.),(1.,2.))) REPRESENTATION_ITEM('') SURFACE() )";
  const std::string curve = "B_SPLINE_CURVE_WITH_KNOTS('',1,(#2,#3),.UNSPECIFIED.,.F.,.F.,(2,2),(0.,1.),.UNSPECIFIED.)";
  // The entity under test becomes #1, ahead of the points it refers to.
  const auto with = [&](const std::string& entity) { return Exchange("#1 = " + entity + ";\n" + points); };
  // Only the first match is replaced. In the curve, "(2,2)" is the multiplicities and "(0.,1.)"
  // the knots; in the surface, "((2,2),(2,2)" begins the u multiplicities.
  const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
  };
  // Not every empty list is refused: an empty SHAPE_REPRESENTATION is taken. A row of weights
  // shorter than the first row is refused, just as an empty row is.
  const Case cases[] = {
      {"a filled surface", with(surface), ""},
      {"a filled curve", with(curve), ""},
      {"an empty representation", Exchange("#1 = SHAPE_REPRESENTATION('',(),#2);\n#2 = REPRESENTATION_CONTEXT('','');\n"),
       ""},
      {"an edge loop", with("EDGE_LOOP('',())"),
       "line 8 (#1 EDGE_LOOP): its list of edges is empty; the reader can't take it"},
      {"a direction", with("DIRECTION('',())"), "(#1 DIRECTION): its list of direction ratios is empty"},
      {"a point", with("CARTESIAN_POINT('',())"), "(#1 CARTESIAN_POINT): its list of coordinates is empty"},
      {"a poly loop", with("POLY_LOOP('',())"), "(#1 POLY_LOOP): its list of points is empty"},
      {"a seam curve", with("SEAM_CURVE('',#2,(),.PCURVE_S1.)"), "(#1 SEAM_CURVE): its list of associated geometry"},
      {"a trimmed curve", with("TRIMMED_CURVE('',#2,(PARAMETER_VALUE(0.)),(),.T.,.PARAMETER.)"),
       "(#1 TRIMMED_CURVE): its list of second trims is empty"},
      {"a surface model", with("SHELL_BASED_SURFACE_MODEL('',())"), "its list of shells is empty"},
      {"a derived unit", with("DERIVED_UNIT(())"), "(#1 DERIVED_UNIT): its list of elements is empty"},
      {"a curve's knots", with(replaced(curve, "(0.,1.)", "()")), "its list of knots is empty"},
      {"a curve's multiplicities", with(replaced(curve, "(2,2)", "()")), "its list of knot multiplicities is empty"},
      {"a surface's multiplicities in a complex instance", with(replaced(surface, "((2,2),(2,2)", "((),(2,2)")),
       "line 8 (#1 BOUNDED_SURFACE): the list of u multiplicities of its B_SPLINE_SURFACE_WITH_KNOTS is empty"},
      {"a rational surface's weights", with(replaced(surface, "(((1.,1.),(1.,2.)))", "(())")),
       "the list of weights of its RATIONAL_B_SPLINE_SURFACE is empty"},
      {"an empty row of control points", with(replaced(surface, "((#2,#3),(#2,#3))", "((#2,#3),())")),
       "(#1 BOUNDED_SURFACE): row 2 of the list of control points of its B_SPLINE_SURFACE is empty; the reader "
       "can't take it"},
      {"a short row of weights", with(replaced(surface, "((1.,1.),(1.,2.))", "((1.,1.),(1.))")),
       "row 2 of the list of weights of its RATIONAL_B_SPLINE_SURFACE holds 1, row 1 holds 2; the reader can't "
       "take rows of different lengths"},
      {"an empty row of a surface alone",
       with("B_SPLINE_SURFACE_WITH_KNOTS('',1,1,((#2,#3),()),.UNSPECIFIED.,.F.,.F.,.F.,(2,2),(2,2),(0.,1.),(0.,1.),"
            ".UNSPECIFIED.)"),
       "(#1 B_SPLINE_SURFACE_WITH_KNOTS): row 2 of its list of control points is empty"},
  };
  // Each refusal names the list and, for a complex instance, the record that holds it.
  ExpectChecked(cases);
}

// The head alone decides whether a file is a STEP file at all, so that a
// huge file of nothing is refused before it is read; the whole check says
// the same of the same file.
TEST(StepHeadProblem, AHeadWithoutTheStartKeywordIsNoStepFile) {
  // The same plain file, placed after each kind of lead-in.
  const std::string plain = Exchange(kPoint);
  // A 13-byte start keyword that begins kStepHeadBytes - 13 bytes in still ends inside the head.
  // Starting 8 bytes later, with kStepHeadBytes - 5 spaces before it, cuts the keyword at the
  // head's end.
  const struct {
    const char* what;
    std::string text;
    std::string problem;
  } cases[] = {
      {"a STEP file", plain, ""},
      {"blanks, zero bytes and comments before it", std::string("\n\0\0 /* x */\t\r\n", 15) + plain, ""},
      {"a byte-order mark before it", "\xEF\xBB\xBF" + plain, ""},
      {"the start keyword at the head's end", std::string(kStepHeadBytes - 13, ' ') + plain, ""},
      {"an empty file", "", "not a STEP file (it is empty)"},
      {"zero bytes", std::string(100, '\0'), "not a STEP file (it holds nothing but zero bytes)"},
      {"blank lines", "\n\n  \t\r\n", "not a STEP file (it holds nothing but blanks)"},
      {"a comment", "/* ISO-10303-21; */\n", "not a STEP file (it holds nothing but blanks and comments)"},
      {"a comment left open", "/* ISO-10303-21;\n", "not a STEP file (it holds nothing but blanks and comments)"},
      {"a head of zero bytes", std::string(kStepHeadBytes, '\0') + plain,
       "not a STEP file (its first 65536 bytes are nothing but zero bytes)"},
      {"a head of blanks", std::string(kStepHeadBytes, '\n') + plain,
       "not a STEP file (its first 65536 bytes are nothing but blanks)"},
      {"the start keyword cut by the head's end", std::string(kStepHeadBytes - 5, ' ') + plain,
       "not a STEP file (ISO-10303-21; is not within its first 65536 bytes)"},
      {"other text", "solid cube\nendsolid\n", "not a STEP file (it does not begin with ISO-10303-21;)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // StepHeadProblem sees only the head. A file it refuses must get the same refusal from the
    // whole check; a file it takes may still fail that check, but never as "not a STEP file".
    EXPECT_EQ(StepHeadProblem(std::string_view(c.text).substr(0, kStepHeadBytes)), c.problem);
    if (!c.problem.empty()) {
      EXPECT_EQ(Check(c.text).problem, c.problem);
    } else {
      EXPECT_EQ(Check(c.text).problem.find("not a STEP file"), std::string::npos);
    }
  }
}

// A byte-order mark is no part of an exchange file, but editors add one:
// the reader gets the text after it, and the user hears why.
TEST(StepFileCheck, AByteOrderMarkIsLeftOutWithAWarning) {
  // The three bytes of the mark are passed over, so the reader starts at offset 3.
  const StepFileCheck check = Check("\xEF\xBB\xBF" + Exchange(kPoint));
  EXPECT_EQ(check.problem, "");
  EXPECT_EQ(check.readerStart, 3u);
  ASSERT_EQ(check.warnings.size(), 1u);
  EXPECT_NE(check.warnings[0].find("byte-order mark"), std::string::npos) << check.warnings[0];
}

// `count` values, ten to a line.
std::string Values(std::size_t count) {
  std::string list;
  for (std::size_t i = 0; i < count; ++i) list += (i ? (i % 10 ? "," : ",\n") : "") + std::string("1.");
  return "(" + list + ")";
}

// The tail shared by every slow-read notice. `more` below drops its leading " values".
const std::string kSlowRead =
    " values: the reader's time grows with the square of each list's length, and this file's lists add up to a slow "
    "read";

// The reader's parser takes time in the square of each list's length: a
// file whose lists' squares add up to the slow read's is named before the
// reader starts, with its longest lists (entity, line, length, however
// deep they lie), whether one list is long or several together are; a
// little less is not. Past the few longest, the rest of some length are
// counted.
TEST(StepFileCheck, ListsWhoseSquaresAddUpToASlowReadAreNamed) {
  // With a slow read at 3,000,000: 1,733² = 3,003,289 reaches it and 1,700² = 2,890,000 falls
  // short. Two lists of 1,230 give 2 × 1,512,900 = 3,025,800. Among five lists, the three longest
  // are named in file order, and the other two are only counted.
  constexpr std::uint64_t kSlow = 3'000'000;
  const std::string more = " more lists hold 1,000 values or more" + kSlowRead.substr(std::string(" values").size());
  const struct {
    const char* what;
    std::string data;
    std::vector<std::string> notices;
  } cases[] = {
      {"a list whose square falls short", "#1 = DIRECTION(''," + Values(1700) + ");\n", {}},
      {"a list long enough alone", "#1 = DIRECTION(''," + Values(1733) + ");\n",
       {"#1 DIRECTION on line 8 holds a list of 1,733" + kSlowRead}},
      {"two lists, neither long enough alone",
       "#1 = DIRECTION(''," + Values(1230) + ");\n#2 = DIRECTION(''," + Values(1230) + ");\n",
       {"#1 DIRECTION on line 8 holds a list of 1,230" + kSlowRead,
        "#2 DIRECTION on line 131 holds a list of 1,230" + kSlowRead}},
      {"the rows of a list of a complex instance's record",
       "#1 = CARTESIAN_POINT('',(0.,0.,0.));\n#2 = ( BOUNDED_SURFACE() B_SPLINE_SURFACE(1,1,((#1,#1),(#1,#1)),"
       ".UNSPECIFIED.,.F.,.F.,.F.) B_SPLINE_SURFACE_WITH_KNOTS((2,2),(2,2),(0.,1.),(0.,1.),.UNSPECIFIED.)\n"
       "RATIONAL_B_SPLINE_SURFACE((" + Values(2000) + ",\n" + Values(2000) +
           ")) REPRESENTATION_ITEM('') SURFACE() );\n",
       {"#2 RATIONAL_B_SPLINE_SURFACE on line 10 holds a list of 2,000" + kSlowRead,
        "#2 RATIONAL_B_SPLINE_SURFACE on line 210 holds a list of 2,000" + kSlowRead}},
      {"five long lists",
       "#1 = DIRECTION(''," + Values(1000) + ");\n#2 = DIRECTION(''," + Values(1003) + ");\n" +
           "#3 = DIRECTION(''," + Values(1001) + ");\n#4 = DIRECTION(''," + Values(1002) + ");\n" +
           "#5 = DIRECTION(''," + Values(1000) + ");\n",
       {"#2 DIRECTION on line 108 holds a list of 1,003" + kSlowRead,
        "#3 DIRECTION on line 209 holds a list of 1,001" + kSlowRead,
        "#4 DIRECTION on line 310 holds a list of 1,002" + kSlowRead, "2" + more}},
  };
  // A slow read gives notices, never a problem, so the file is still read.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const StepFileCheck check = Check(Exchange(c.data), kSlow);
    EXPECT_EQ(check.problem, "");
    EXPECT_EQ(check.notices, c.notices);
  }
}

// Twenty lists of 20,000 values take the reader about 7 s, though no list
// of them alone is long: the file is named. The project's own files are not.
TEST(StepFileCheck, ManyMediumListsMakeASlowReadAndOrdinaryFilesDoNot) {
  std::string data;
  for (int i = 1; i <= 20; ++i) data += "#" + std::to_string(i) + " = DIRECTION(''," + Values(20000) + ");\n";
  const std::vector<std::string> notices = Check(Exchange(data)).notices;
  // Twenty lists give three named ones and one line that counts the other 17.
  ASSERT_EQ(notices.size(), 4u);
  EXPECT_EQ(notices[0], "#1 DIRECTION on line 8 holds a list of 20,000" + kSlowRead);
  EXPECT_EQ(notices[3], "17 more lists hold 1,000 values or more" + kSlowRead.substr(std::string(" values").size()));
  // The project's fixtures, checked with the default slow work, must give no problem and no
  // notice.
  for (const char* file : {"assembly.step", "assembly-nested.step", "brep-hollow.step", "brep-plate-sheet.step",
                           "brep-surface-kinds.step", "facets-spline-curves.step", "part-two-bodies-inch.step"}) {
    SCOPED_TRACE(file);
    const StepFileCheck check = Check(step_text::DataText(file));
    EXPECT_EQ(check.problem, "");
    EXPECT_TRUE(check.notices.empty());
  }
}

}  // namespace
}  // namespace sim
