// The session's STEP reader on files that are broken or made to break it:
// each is refused with one line that names the cause, none ends the
// process, and the reader takes what the exchange format allows around
// the data.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "sim/creo/SessionStepRules.h"
#include "sim/step/StepReadError.h"
#include "sim/step/parent/ReadStepFile.h"
#include "tests/common/StepText.h"
#include "tests/common/StepTextEdits.h"
#include "tests/common/UniqueTempFolder.h"

namespace sim {
using namespace simstep;
namespace {

using step_text::DataText;

// The soft limit on core files, for as long as it lives.
class CoreLimit {
 public:
  explicit CoreLimit(rlim_t limit) {
    ::getrlimit(RLIMIT_CORE, &before_);
    struct rlimit now = before_;
    now.rlim_cur = std::min(limit, before_.rlim_max);
    ::setrlimit(RLIMIT_CORE, &now);
  }
  ~CoreLimit() { ::setrlimit(RLIMIT_CORE, &before_); }

 private:
  struct rlimit before_ {};
};

// This process's working folder, for as long as it lives.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::filesystem::path& folder) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingFolder() { std::filesystem::current_path(before_); }

 private:
  std::filesystem::path before_;
};

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

class StepReaderInput : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeUniqueTempFolder("qx-step-input-"); }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The text as the file `name` of the test's folder; its path.
  std::string Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
  }

  // What reading the text says, or "read" when it reads; without a text,
  // what reading the file at the path says.
  std::string Refusal(const std::optional<std::string>& text, const std::string& path = {}) {
    try {
      ReadStepFile(text ? Write("input.step", *text) : path, SessionStepRules());
      return "read";
    } catch (const StepReadError& error) {
      return error.what();
    }
  }

  std::filesystem::path folder_;
};

// The part's first half of entities, then closed as a whole file is.
std::string CutAndClosed(const std::string& text) {
  const std::size_t data = text.find("DATA;\n") + 6;
  const std::size_t end = text.rfind("ENDSEC;");
  const std::size_t half = text.find("\n#", data + (end - data) / 2);
  return text.substr(0, half + 1) + "ENDSEC;\nEND-ISO-10303-21;\n";
}

// Handed to the reader unchecked, each of these crashes the process (a
// fault in the reader's check or transfer, or a stack overflow), or reads
// only a part of the file without a word, or takes seconds per text.
TEST_F(StepReaderInput, FilesTheReaderCannotTakeAreRefusedInOneLine) {
  const std::string hollow = DataText("brep-hollow.step");
  const std::string sheet = DataText("brep-plate-sheet.step");
  const std::string assembly = DataText("assembly.step");
  const std::string sub = step_text::DefinitionOf(assembly, "SUB");
  std::string emptyKnots = sheet;
  emptyKnots.replace(emptyKnots.find("B_SPLINE_CURVE_WITH_KNOTS((1,2,2,2,2,1)"), 39, "B_SPLINE_CURVE_WITH_KNOTS(()");
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = hollow;
    return text.replace(text.find(from), from.size(), to);
  };
  std::string overLines;  // 16,400 characters on lines of 79
  for (int line = 0; line < 207; ++line) overLines += std::string(79, 'N') + "\n";
  overLines += std::string(16400 - 207 * 79, 'N');
  struct Case {
    const char* what;
    std::string text;
    std::string says;
  };
  const Case cases[] = {
      {"an empty file", "", "not a STEP file (it is empty)"},
      {"an empty edge loop no one uses", step_text::InsertBefore(hollow, "#9 = ", "#9999 = EDGE_LOOP('',());\n"),
       "line 20 (#9999 EDGE_LOOP): its list of edges is empty; the reader can't take it"},
      {"an empty direction", step_text::ReplaceLine(hollow, "#30 = ", "#30 = DIRECTION('',());"),
       "line 41 (#30 DIRECTION): its list of direction ratios is empty; the reader can't take it"},
      {"a B-spline with empty multiplicities", emptyKnots,
       "(#381 BOUNDED_CURVE): the list of knot multiplicities of its B_SPLINE_CURVE_WITH_KNOTS is empty"},
      {"a vector without its direction", step_text::ReplaceLine(hollow, "#29 = ", "#29 = VECTOR('',$,1.);"),
       "the STEP reader cannot take #29 VECTOR: Parameter n0.2 (orientation) not an Entity"},
      {"a face bound list holding $", step_text::ReplaceLine(hollow, "#17 = ", "#17 = ADVANCED_FACE('',(#18,$),#32,.F.);"),
       "the STEP reader cannot take #17 ADVANCED_FACE: Parameter n0.2 (face_bound) not an Entity"},
      {"loose entities, no product",
       hollow.substr(0, hollow.find("DATA;") + 6) +
           "#1 = CARTESIAN_POINT('',(0.,0.,0.));\n#2 = DIRECTION('',(0.,0.,1.));\n#3 = DIRECTION('',(1.,0.,0.));\n"
           "#4 = AXIS2_PLACEMENT_3D('',#1,#2,#3);\nENDSEC;\nEND-ISO-10303-21;\n",
       "the STEP file holds no product with a shape (a PRODUCT_DEFINITION whose shape a "
       "SHAPE_DEFINITION_REPRESENTATION gives), so there is nothing to read"},
      {"a face without a surface", step_text::ReplaceLine(hollow, "#17 = ", "#17 = ADVANCED_FACE('',(#18),$,.F.);"),
       "the STEP reader cannot take #17 ADVANCED_FACE: Parameter n0.3 (face_geometry) not an Entity"},
      {"lists nested 70,000 deep",
       step_text::InsertBefore(hollow, "#9 = ",
                               "#9999 = CARTESIAN_POINT(''," + std::string(70000, '(') + std::string(70000, ')') + ");\n"),
       "line 20 (#9999 CARTESIAN_POINT): lists nested more than 64 deep, deeper than the reader takes"},
      {"a product used in itself", step_text::AddUsage(assembly, sub, sub), "the assembly \"SUB\" contains itself"},
      {"two products used in each other", step_text::AddUsage(assembly, sub, step_text::DefinitionOf(assembly, "ASM")),
       "the assembly \"ASM\" contains itself (ASM > SUB > ASM)"},
      {"an assembly 6,000 levels deep", step_text::NestedAssembly(hollow, 6000),
       "the assembly \"A5999\" nests its components 6000 levels deep; the CAD session takes 25 levels at most"},
      {"a representation that maps itself",
       step_text::ReplaceLine(
           step_text::InsertBefore(hollow, "#9 = ",
                                   "#9990 = REPRESENTATION_MAP(#11,#9992);\n#9991 = MAPPED_ITEM('',#9990,#11);\n"
                                   "#9992 = SHAPE_REPRESENTATION('',(#11,#9991),#357);\n"),
           "#3 = ", "#3 = SHAPE_DEFINITION_REPRESENTATION(#4,#9992);"),
       "#9992 SHAPE_REPRESENTATION at line 22 refers back to itself through #9991 MAPPED_ITEM at line 21"},
      {"an assembly cut and closed again", CutAndClosed(assembly), "the STEP file refers to "},
      {"a product name of 16,400 characters",
       step_text::ReplaceLine(hollow, "#7 = ", "#7 = PRODUCT('" + std::string(16400, 'N') + "','HOLLOW','',(#8));"),
       "line 18 (#7 PRODUCT) holds a text of 16402 characters on one line, longer than the reader takes (1024)"},
      {"a tab after the product's name", step_text::ReplaceLine(hollow, "#7 = ", "#7 = PRODUCT('HOLLOW'\t,'HOLLOW','',(#8));"),
       "line 18 (#7 PRODUCT): the text 'HOLLOW' is followed by a tab, where the reader would not end it"},
      {"a doubled quote before ',' in the product's name",
       step_text::ReplaceLine(hollow, "#7 = ", "#7 = PRODUCT('HOLLOW','Size ''M8'', steel','',(#8));"),
       "line 18 (#7 PRODUCT): in the text 'Size ''M8'', steel', a doubled quote is followed by ','"},
      {"a name of 16,400 characters over lines", step_text::ReplaceLine(hollow, "#7 = ", "#7 = PRODUCT('" + overLines + "','HOLLOW','',(#8));"),
       "line 18 (#7 PRODUCT) begins a text of 16610 bytes from its opening quote to the ',' or ')' after it, longer "
       "than the reader takes (16383)"},
      {"a blank before HEADER's ';'", replaced("HEADER;", "HEADER ;"),
       "line 2: HEADER must be followed directly by ';', as in HEADER;"},
      {"a blank before DATA's ';'", replaced("DATA;", "DATA ;"), "line 9: DATA must be followed directly by ';'"},
      {"a DATA section with parameters", replaced("DATA;", "DATA('all',('AUTOMOTIVE_DESIGN'));"),
       "line 9: a DATA section with parameters, which the reader does not take (it reads DATA; alone)"},
      {"an ANCHOR section", replaced("DATA;", "ANCHOR;\n<origin> = #7;\nENDSEC;\nDATA;"),
       "line 9: an ANCHOR section, which the reader does not take: it belongs to edition 3 of the exchange format"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string refusal = Refusal(c.text);
    EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
    EXPECT_EQ(refusal.find('\n'), std::string::npos) << refusal;
  }
}

// What the exchange format allows around the header and the end reads as
// the file without it; a byte-order mark is left out with a warning; texts
// go over lines.
TEST_F(StepReaderInput, CommentsBlankLinesAndAByteOrderMarkAroundTheFileAreTaken) {
  const std::string hollow = DataText("brep-hollow.step");
  std::string lowerEnd = hollow;
  lowerEnd.replace(lowerEnd.rfind("END-ISO-10303-21;"), 17, "end-iso-10303-21;");
  std::string brokenName = hollow;
  brokenName.replace(brokenName.find("PRODUCT('HOLLOW'"), 16, "PRODUCT('HOL\nLOW'");
  // The reader holds a text at once, from its opening quote to the ','
  // after it, in 16,383 bytes: a description over lines that takes them all.
  std::string description = "'";
  while (description.size() < 16381) description += description.size() % 80 == 79 ? '\n' : 'd';
  const std::string longest = step_text::ReplaceLine(hollow, "#7 = ", "#7 = PRODUCT('HOLLOW','HOLLOW'," + description + "',(#8));");
  struct Case {
    const char* what;
    std::string text;
    bool warned;
  };
  const Case cases[] = {
      {"a comment before it", "/* exported by hand */\n" + hollow, false},
      {"blank lines before it", "\n\n   \n" + hollow, false},
      {"a byte-order mark", "\xEF\xBB\xBF" + hollow, true},
      {"a comment after the end", hollow + "/* the end */\n", false},
      {"the end keyword in lower case", lowerEnd, false},
      {"a name broken over lines", brokenName, false},
      {"a description over lines as long as the reader takes", longest, false},
  };
  const StepDocument plain = ReadStepFile(Write("plain.step", hollow), SessionStepRules());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const StepDocument read = ReadStepFile(Write("variant.step", c.text), SessionStepRules());
    ASSERT_EQ(read.products.size(), 1u);
    EXPECT_EQ(read.products[0].name, u"HOLLOW");
    EXPECT_EQ(read.products[0].features.size(), plain.products[0].features.size());
    ASSERT_EQ(read.warnings.size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_NE(read.warnings[0].find("byte-order mark"), std::string::npos) << read.warnings[0];
    }
  }
}

// A component path of the session holds 25 levels: an assembly that deep
// reads whole, one level more is refused, also where the level is the one
// the session adds above products that lie side by side.
TEST_F(StepReaderInput, AssembliesNestAsDeepAsTheSessionTakes) {
  const std::string hollow = DataText("brep-hollow.step");
  const StepDocument deepest = ReadStepFile(Write("deep25.step", step_text::NestedAssembly(hollow, 25)), SessionStepRules());
  int levels = 0;
  for (int at = deepest.root; deepest.products[at].assembly; at = deepest.products[at].components[0].product) ++levels;
  EXPECT_EQ(levels, 25);
  EXPECT_EQ(deepest.products[deepest.root].name, u"A24");

  EXPECT_NE(Refusal(step_text::NestedAssembly(hollow, 26)).find("the assembly \"A25\" nests its components 26 levels deep"),
            std::string::npos);
  const std::string loose =
      "#9001 = PRODUCT('LOOSE','LOOSE','',(#8));\n#9002 = PRODUCT_DEFINITION_FORMATION('','',#9001);\n"
      "#9003 = PRODUCT_DEFINITION('design','',#9002,#9);\n#9004 = PRODUCT_DEFINITION_SHAPE('','',#9003);\n"
      "#9005 = SHAPE_REPRESENTATION('',(#11),#357);\n#9006 = SHAPE_DEFINITION_REPRESENTATION(#9004,#9005);\n";
  const std::string sideBySide = step_text::InsertBefore(step_text::NestedAssembly(hollow, 25), "#9 = ", loose);
  EXPECT_NE(Refusal(sideBySide).find("the assembly \"input\" nests its components 26 levels deep"), std::string::npos)
      << Refusal(sideBySide);
}

// A file is refused from its first bytes when they are no STEP file's,
// before the rest is read: a file of 4 GB of zero bytes (sparse, so that it
// takes no room on the disk) in an instant, as a file of a few bytes is.
TEST_F(StepReaderInput, AFileThatDoesNotBeginAsAStepFileIsRefusedFromItsFirstBytes) {
  const std::filesystem::path path = folder_ / "zeros.step";
  std::ofstream(path, std::ios::binary).put('\0');
  std::filesystem::resize_file(path, std::uintmax_t{4} << 30);
  EXPECT_EQ(Refusal(std::nullopt, path.string()), "not a STEP file (its first 65536 bytes are nothing but zero bytes)");
}

// The reader runs in a process of its own: however that process ends, the
// read is one line that says what happened, this process goes on (with its
// own signal handlers untouched) and reads the next file.
TEST_F(StepReaderInput, AReaderThatEndsBadlyIsOneLineAndThisProcessGoesOn) {
  struct sigaction stop {};
  stop.sa_handler = [](int) {};
  sigemptyset(&stop.sa_mask);
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGINT, &stop, &before), 0);
  const CoreLimit noCore(0);
  const std::string hollow = DataText("brep-hollow.step");
  const std::pair<const char*, const char*> cases[] = {
      {"SIGSEGV", "the STEP reader crashed (SIGSEGV)"},
      {"SIGABRT", "the STEP reader crashed (SIGABRT)"},
      // std::terminate with no exception (a pure virtual call): a fault, not memory.
      {"terminate", "the STEP reader crashed (SIGABRT)"},
      {"SIGINT", "the STEP reader was ended by SIGINT"},
      {"SIGTERM", "the STEP reader was ended by SIGTERM"},
      {"SIGHUP", "the STEP reader was ended by SIGHUP"},
      {"SIGKILL", "the STEP reader was killed (SIGKILL); the system may have run out of memory"},
      {"huge", "the STEP reader's answer is larger than the 4 GB the session takes; the reader was ended"},
      {"exit", "the STEP reader ended without a whole answer (exit status 3)"},
      {"cut", "the STEP reader's answer is not a whole document"},
      {"memory", "out of memory reading the STEP file"},
  };
  for (const auto& [fault, says] : cases) {
    SCOPED_TRACE(fault);
    ::setenv("QX_SIM_STEP_READER_FAULT", fault, 1);
    EXPECT_EQ(Refusal(hollow), says);
    ::unsetenv("QX_SIM_STEP_READER_FAULT");
    EXPECT_EQ(Refusal(hollow), "read");
  }
  struct sigaction interrupt {};
  ::sigaction(SIGINT, nullptr, &interrupt);
  EXPECT_EQ(interrupt.sa_handler, stop.sa_handler);
  ::sigaction(SIGINT, &before, nullptr);
}

// Where this process may write core files, a crash of the reader writes
// none into the working folder, and its line says so.
TEST_F(StepReaderInput, ACrashOfTheReaderLeavesNoCoreFile) {
  const std::string path = Write("part.step", DataText("brep-hollow.step"));
  const CoreLimit cores(RLIM_INFINITY);
  const WorkingFolder in(folder_);
  for (const char* fault : {"SIGSEGV", "SIGABRT"}) {
    SCOPED_TRACE(fault);
    ::setenv("QX_SIM_STEP_READER_FAULT", fault, 1);
    EXPECT_EQ(Refusal(std::nullopt, path), "the STEP reader crashed (" + std::string(fault) + ", no core file written)");
    ::unsetenv("QX_SIM_STEP_READER_FAULT");
  }
  EXPECT_EQ(NamesIn(folder_), std::vector<std::string>{"part.step"});
}

// The reader reads the file that was opened and checked, whatever the path
// names once the reader runs: here another part put in its place while the
// reader's process waits before it reads. The waiting reader's notice comes
// at once, while it waits.
TEST_F(StepReaderInput, TheReaderReadsTheFileThatWasOpened) {
  const std::string path = Write("part.step", DataText("brep-hollow.step"));
  const std::string other = Write("other.step", DataText("part-two-bodies-inch.step"));
  ::setenv("QX_SIM_STEP_READER_FAULT", "stop", 1);
  // A notice that came only after the read would leave the reader waiting,
  // and this test until its time limit (tests/CMakeLists.txt) fails it.
  std::vector<std::string> notices;
  const StepDocument read = ReadStepFile(path, SessionStepRules(), [&](const std::string& notice) {
    notices.push_back(notice);
    std::filesystem::rename(other, path);
    ::kill(std::stoi(notice.substr(notice.rfind(' ') + 1)), SIGCONT);
  });
  ::unsetenv("QX_SIM_STEP_READER_FAULT");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_TRUE(notices[0].starts_with("the reader's process waits before it reads: ")) << notices[0];
  ASSERT_EQ(read.products.size(), 1u);
  EXPECT_EQ(read.products[0].name, u"HOLLOW");
  EXPECT_TRUE(read.warnings.empty());
}

// A path that names no regular file when it is opened is refused there,
// without waiting on a FIFO no one writes.
TEST_F(StepReaderInput, APathThatNamesNoRegularFileIsRefusedWhenItIsOpened) {
  const std::filesystem::path fifo = folder_ / "fifo.step";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(Refusal(std::nullopt, fifo.string()), "the STEP file is not a regular file");
  EXPECT_EQ(Refusal(std::nullopt, folder_.string()), "the STEP file is not a regular file");
}

// Started with SIGCHLD ignored or handled by another part of this process,
// whatever takes the reader's end, a whole answer is read as it is; a
// reader that ended without one says that its end went elsewhere.
TEST_F(StepReaderInput, TheReadersEndIsTakenWhoeverReapsIt) {
  struct Case {
    const char* what;
    struct sigaction action;
    bool racesThisProcess;  // the handler may lose the race to this process's own wait
  };
  const auto handler = [](void (*reap)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = reap;
    action.sa_flags = flags;
    ::sigemptyset(&action.sa_mask);
    return action;
  };
  const auto reapAll = [](int) {
    const int saved = errno;
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    errno = saved;
  };
  const Case cases[] = {
      {"SIGCHLD ignored", handler(SIG_IGN, 0), false},
      {"a handler that leaves no zombie", handler([](int) {}, SA_NOCLDWAIT), false},
      {"a handler that reaps every child", handler(reapAll, SA_RESTART), true},
  };
  const std::string hollow = DataText("brep-hollow.step");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGCHLD, &c.action, &before), 0);
    const std::string read = Refusal(hollow);
    ::setenv("QX_SIM_STEP_READER_FAULT", "exit", 1);
    const std::string exited = Refusal(hollow);
    ::unsetenv("QX_SIM_STEP_READER_FAULT");
    ::sigaction(SIGCHLD, &before, nullptr);
    EXPECT_EQ(read, "read");
    if (!c.racesThisProcess) {
      EXPECT_EQ(exited, "the STEP reader ended without a whole answer (its exit status was taken elsewhere)");
    }
  }
}

// An answer larger than the pipe holds (cubes, each a solid of its own) is
// read while the reader writes it.
TEST_F(StepReaderInput, AnAnswerLargerThanThePipeIsReadWhole) {
  StepText step;
  std::vector<int> solids;
  constexpr int kCubes = 300;
  for (int i = 0; i < kCubes; ++i) {
    StepText::Shared shared;
    solids.push_back(step.Solid("", step.Shell(true, step.CubeFaces({2.0 * i, 0, 0}, 1, &shared))));
  }
  const std::string path = Write("cubes.step", step.File("CUBES", "ADVANCED_BREP_SHAPE_REPRESENTATION", solids));
  const StepDocument read = ReadStepFile(path, SessionStepRules());
  ASSERT_EQ(read.products.size(), 1u);
  EXPECT_EQ(read.products[0].features.size(), static_cast<std::size_t>(kCubes));
}

// A sanitizer's report in the reader's process ends this process too, so
// that the test that met it fails: an error it reports as it happens, and
// a leak the check before the process leaves finds.
TEST_F(StepReaderInput, ASanitizersReportInTheReaderEndsThisProcessToo) {
#ifndef QX_SANITIZED
  GTEST_SKIP() << "a build without the sanitizers reports nothing";
#else
  const std::string path = Write("part.step", DataText("brep-hollow.step"));
  for (const char* fault : {"sanitizer", "leak"}) {
    SCOPED_TRACE(fault);
    ::setenv("QX_SIM_STEP_READER_FAULT", fault, 1);
    EXPECT_DEATH(ReadStepFile(path, SessionStepRules()), "a sanitizer reported an error in a child process");
    ::unsetenv("QX_SIM_STEP_READER_FAULT");
  }
#endif
}

// A reader that runs out of memory says so, whatever part of it met the
// limit: the file's text, the reader's model or its transfer, and also
// where the reader faults after an allocation of its own failed (its
// clean-up then may abort in free()).
TEST_F(StepReaderInput, RunningOutOfMemoryIsSaidAsSuch) {
#ifdef QX_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
#else
  // Points enough for the reader's model to take a few hundred megabytes.
  std::string points;
  for (int i = 0; i < 400000; ++i) points += "#" + std::to_string(10000 + i) + " = CARTESIAN_POINT('',(1.,2.,3.));\n";
  const std::string many = Write("many.step", step_text::InsertBefore(DataText("brep-hollow.step"), "#9 = ", points));
  const std::string hollow = Write("hollow.step", DataText("brep-hollow.step"));
  const struct {
    const char* what;
    const char* fault;
    std::string path;
  } cases[] = {
      {"a file too large for the limit", "", many},
      {"a fault after a failed allocation", "short", hollow},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::setenv("QX_SIM_STEP_READER_FAULT", c.fault, 1);
    // The reader may use 64 MB more address space than this process has now.
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_AS, &before), 0);
    struct rlimit limited = before;
    limited.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (64u << 20);
    ASSERT_EQ(::setrlimit(RLIMIT_AS, &limited), 0);
    const std::string refusal = Refusal(std::nullopt, c.path);
    ::setrlimit(RLIMIT_AS, &before);
    ::unsetenv("QX_SIM_STEP_READER_FAULT");
    EXPECT_EQ(refusal, "out of memory reading the STEP file");
  }
#endif
}

// Memory that ran short in the reader's process is known where the
// allocation failed: a reader that caught the failure and went on answers
// that memory ran out, never the document it made; an allocation whose
// caller does without it (a nothrow new) is no shortage.
TEST_F(StepReaderInput, AReaderThatRanShortIsOutOfMemoryWhateverItAnsweredNext) {
#ifdef QX_SANITIZED
  GTEST_SKIP() << "the sanitizers' allocator reports a request it can't meet as an error of its own";
#else
  const std::string hollow = DataText("brep-hollow.step");
  const std::pair<const char*, const char*> cases[] = {
      {"partial", "out of memory reading the STEP file"},
      {"fallback", "read"},
  };
  for (const auto& [fault, says] : cases) {
    SCOPED_TRACE(fault);
    ::setenv("QX_SIM_STEP_READER_FAULT", fault, 1);
    EXPECT_EQ(Refusal(hollow), says);
    ::unsetenv("QX_SIM_STEP_READER_FAULT");
  }
#endif
}

}  // namespace
}  // namespace sim
