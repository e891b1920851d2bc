// Memory is said only where it ran short: an allocation that failed and
// whose caller could not go on without it, as the allocator reports it or
// as a stand-in's edge meets it. The stand-ins answer a lack of memory as
// their interfaces let them (a TOOLKIT status, a model that fails to
// regenerate), and it is noted for the process besides, so that the
// program that drives them says memory instead of blaming the model; an
// allocation that its caller does without (a nothrow new, the temporary
// buffer of std::stable_sort) is no shortage.
#include "SessionFixture.h"  // first: its model's Handle() is also an OpenCASCADE macro

#include <Standard.hxx>
#include <Standard_Failure.hxx>
#include <Standard_OutOfMemory.hxx>

#include <malloc.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/PathMapping.h"
#include "sim/common/HandledOutOfMemory.h"
#include "sim/common/MemoryShortage.h"
#include "sim/creo/GeomBuild.h"
#include "sim/creo/GeomGuard.h"
#include "tests/common/AddressSpaceLimit.h"

namespace {

class OutOfMemoryTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    simcommon::ForgetMemoryShortage();
  }
  void TearDown() override {
    simcommon::ForgetMemoryShortage();
    SessionTest::TearDown();
  }
};

// More than any allocator gives: a request for it fails at once.
volatile std::size_t unmet = SIZE_MAX / 4;

// Whether an allocation gave nothing; what it gave is freed. Through a
// volatile, so that no compiler leaves the allocation out.
void* volatile given = nullptr;
void* volatile held = nullptr;
bool Unmet(void* block) {
  given = block;
  std::free(given);
  return block == nullptr;
}

// What a TOOLKIT call's body, or a model's feature step, throws.
struct Thrown {
  const char* what;
  std::function<void()> raise;
  bool memory;
};

const Thrown kThrown[] = {
    {"std::bad_alloc", [] { throw std::bad_alloc(); }, true},
    {"Standard_OutOfMemory", [] { throw Standard_OutOfMemory("malloc failed"); }, true},
    {"Standard_Failure", [] { throw Standard_Failure("no such point"); }, false},
    {"std::runtime_error", [] { throw std::runtime_error("no such face"); }, false},
};

TEST_F(OutOfMemoryTest, AToolkitCallAnswersAGeneralErrorAndNotesALackOfMemory) {
  for (const Thrown& thrown : kThrown) {
    SCOPED_TRACE(thrown.what);
    simcommon::ForgetMemoryShortage();
    EXPECT_EQ(sim::Guarded([&] {
                thrown.raise();
                return PRO_TK_NO_ERROR;
              }),
              PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(simcommon::MemoryRanShort(), thrown.memory);
  }
}

// A geometry step's lack of memory is no GeomError: the regeneration fails
// as before, and the lack is noted.
TEST_F(OutOfMemoryTest, AModelThatLacksMemoryFailsToRegenerateAndTheLackIsNoted) {
  for (const Thrown& thrown : kThrown) {
    SCOPED_TRACE(thrown.what);
    simcommon::ForgetMemoryShortage();
    const std::function<void()> raise = thrown.raise;
    const std::u16string name = u"part" + std::u16string(1, static_cast<char16_t>(u'a' + (&thrown - kThrown)));
    EXPECT_THROW(sim::ModelBuilder::Part(name)
                     .Feature(u"BASE", sim::kFeatureProtrusion,
                              [raise](sim::GeomBuild&, const sim::GeomValueLookup&) { sim::AsGeomError(raise); })
                     .Build(),
                 std::runtime_error);
    EXPECT_EQ(simcommon::MemoryRanShort(), thrown.memory);
  }
}

// Memory is the cause of a failure where the exception is a lack of
// memory, or memory ran short before it (an exception that could not be
// made, a status answered for memory).
TEST_F(OutOfMemoryTest, AHandlerTellsALackOfMemoryFromOtherFailures) {
  EXPECT_FALSE(simcommon::HandlingOutOfMemory()) << "none handled";
  EXPECT_FALSE(simcommon::OutOfMemoryIsTheCause()) << "none handled";
  for (const bool ranShort : {false, true}) {
    simcommon::ForgetMemoryShortage();
    if (ranShort) simcommon::NoteMemoryShortage();
    EXPECT_EQ(simcommon::OutOfMemoryIsTheCause(), ranShort) << "none handled";
    for (const Thrown& thrown : kThrown) {
      SCOPED_TRACE(std::string(thrown.what) + (ranShort ? " after a shortage" : ""));
      try {
        thrown.raise();
      } catch (...) {
        EXPECT_EQ(simcommon::HandlingOutOfMemory(), thrown.memory);
        EXPECT_EQ(simcommon::OutOfMemoryIsTheCause(), thrown.memory || ranShort);
      }
    }
  }
}

// The allocator's own report: every way to ask the C library for memory,
// the geometry library's manager among them, notes a request it could not
// meet; the forms whose caller does without what they ask for note none.
TEST_F(OutOfMemoryTest, AnAllocationThatFailsIsNotedWhereItFailedUnlessItsCallerDoesWithout) {
#ifdef QX_SANITIZED
  GTEST_SKIP() << "the sanitizers' allocator reports a request it can't meet as an error of its own";
#else
  struct Request {
    const char* what;
    std::function<bool()> fails;  // true when it failed as asked
    bool shortage;
  };
  const Request requests[] = {
      {"malloc", [] { return Unmet(std::malloc(unmet)); }, true},
      {"calloc", [] { return Unmet(std::calloc(unmet, 2)); }, true},
      {"realloc",
       [] {
         // A failed realloc leaves the block as it was, to be freed.
         held = std::malloc(16);
         const bool failed = Unmet(std::realloc(held, unmet));
         std::free(held);
         return failed;
       },
       true},
      {"aligned_alloc", [] { return Unmet(std::aligned_alloc(64, unmet & ~std::size_t{63})); }, true},
      {"posix_memalign",
       [] {
         void* block = nullptr;
         return ::posix_memalign(&block, 64, unmet) == ENOMEM && Unmet(block);
       },
       true},
      {"memalign", [] { return Unmet(::memalign(64, unmet)); }, true},
      {"new", [] {
         try {
           ::operator delete(::operator new(unmet));
           return false;
         } catch (const std::bad_alloc&) {
           return true;
         }
       },
       true},
      {"OpenCASCADE's memory manager", [] {
         try {
           Standard::Free(Standard::Allocate(unmet));
           return false;
         } catch (const Standard_OutOfMemory&) {
           return true;
         }
       },
       true},
      {"new (std::nothrow)", [] { return Unmet(::operator new(unmet, std::nothrow)); }, false},
      {"new[] (std::nothrow)", [] { return Unmet(::operator new[](unmet, std::nothrow)); }, false},
      {"aligned new (std::nothrow)",
       [] { return Unmet(::operator new(unmet, std::align_val_t{64}, std::nothrow)); }, false},
      {"malloc in a fallback scope",
       [] {
         const simcommon::FallbackAllocations fallback;
         return Unmet(std::malloc(unmet));
       },
       false},
      {"realloc to nothing, which frees", [] { return Unmet(std::realloc(std::malloc(16), 0)); }, false},
  };
  for (const Request& request : requests) {
    SCOPED_TRACE(request.what);
    simcommon::ForgetMemoryShortage();
    EXPECT_TRUE(request.fails());
    EXPECT_EQ(simcommon::MemoryRanShort(), request.shortage);
  }
#endif
}

// The geometry library allocates through the C library, where the watch
// sees it, whatever memory manager the environment that started the
// program asked it for: a program started afresh with MMGT_OPT set to its
// own pools (1) or to TBB's (2) notes the manager's failed allocation.
[[noreturn]] void AllocateInTheGeometryLibrary() {
  try {
    Standard::Free(Standard::Allocate(unmet));
  } catch (const Standard_OutOfMemory&) {
  }
  std::_Exit(simcommon::MemoryRanShort() ? 0 : 1);
}

TEST_F(OutOfMemoryTest, TheGeometryLibrarysAllocationsAreWatchedWhateverItsEnvironmentAsks) {
#ifdef QX_SANITIZED
  GTEST_SKIP() << "the sanitizers' allocator reports a request it can't meet as an error of its own";
#else
  // A death test's child is this program started again, with this
  // environment.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const char* manager : {"1", "2"}) {
    SCOPED_TRACE(manager);
    ::setenv("MMGT_OPT", manager, 1);
    EXPECT_EXIT(AllocateInTheGeometryLibrary(), ::testing::ExitedWithCode(0), "");
    ::unsetenv("MMGT_OPT");
  }
#endif
}

// In a child whose address space leaves room for the numbers but not for
// the buffer std::stable_sort asks for first (half as large): it sorts with
// a smaller one, or none, and memory did not run short. Exits 0 when it
// holds.
[[noreturn]] void SortShortOfMemory() {
  if (!LimitAddressSpaceToNowAnd(72u << 20)) std::_Exit(10);
  std::vector<std::int64_t> numbers(7u << 20);  // 56 MB
  for (std::size_t i = 0; i < numbers.size(); ++i) numbers[i] = static_cast<std::int64_t>((i * 7919) % numbers.size());
  if (!Unmet(::operator new((numbers.size() + 1) / 2 * sizeof(std::int64_t), std::nothrow))) std::_Exit(11);
  simcommon::ForgetMemoryShortage();
  std::stable_sort(numbers.begin(), numbers.end());
  if (!std::is_sorted(numbers.begin(), numbers.end())) std::_Exit(12);
  std::_Exit(simcommon::MemoryRanShort() ? 13 : 0);
}

TEST_F(OutOfMemoryTest, AStableSortWhoseBufferFallsBackIsNoShortage) {
#ifdef QX_SANITIZED
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit leaves";
#else
  EXPECT_EXIT(SortShortOfMemory(), ::testing::ExitedWithCode(0), "");
#endif
}

// A library that met a failed allocation and answered with a failure of
// its own (an algorithm "not done"): the model fails to regenerate, and
// that is memory, known where the allocation failed.
TEST_F(OutOfMemoryTest, AModelThatFailsAfterTheLibraryCaughtItsLackOfMemoryFailsForMemory) {
#ifdef QX_SANITIZED
  GTEST_SKIP() << "the sanitizers' allocator reports a request it can't meet as an error of its own";
#else
  const auto caughtInside = [] {
    if (!Unmet(std::malloc(unmet))) std::abort();
    throw Standard_Failure("BRep_API: command not done");
  };
  EXPECT_THROW(sim::ModelBuilder::Part(u"part")
                   .Feature(u"BASE", sim::kFeatureProtrusion,
                            [caughtInside](sim::GeomBuild&, const sim::GeomValueLookup&) {
                              sim::AsGeomError(caughtInside);
                            })
                   .Build(),
               std::runtime_error);
  EXPECT_TRUE(simcommon::MemoryRanShort());
#endif
}

std::u16string DataPath(const char* name) {
  return platform::ToWindowsPath(std::string(std::getenv("QX_TEST_DATA")) + "/" + name);
}

// A STEP file is judged by what happened while it was opened: memory that
// ran short before (and was answered there) is no reason to refuse it.
TEST_F(OutOfMemoryTest, AStepFileOpenedAfterMemoryRanShortElsewhereIsRead) {
  simcommon::NoteMemoryShortage();
  EXPECT_NE(session().Load(DataPath("brep-hollow.step"), PRO_MDL_ANY), nullptr);
  EXPECT_EQ(session().LoadError(), "");
}

// Memory that ran short in this process while the file was read and built
// (here: while the reader's process waits, by the test hook) refuses the
// model for that reason: what was built may lack what the memory was for.
TEST_F(OutOfMemoryTest, AStepFileOpenedWhileMemoryRanShortIsRefusedForThat) {
#ifdef QX_SANITIZED
  GTEST_SKIP() << "the sanitizers' allocator reports a request it can't meet as an error of its own";
#else
  ::setenv("QX_SIM_STEP_READER_FAULT", "stop", 1);
  session().SetReadNotices([](const std::string& notice) {
    if (!Unmet(std::malloc(unmet))) std::abort();
    ::kill(std::stoi(notice.substr(notice.rfind(' ') + 1)), SIGCONT);
  });
  const sim::Model* model = session().Load(DataPath("brep-hollow.step"), PRO_MDL_ANY);
  ::unsetenv("QX_SIM_STEP_READER_FAULT");
  EXPECT_EQ(model, nullptr);
  EXPECT_EQ(session().LoadError(), "out of memory while opening the model");
#endif
}

}  // namespace
