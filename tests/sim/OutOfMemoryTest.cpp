// The session's stand-ins answer a lack of memory as their interfaces let
// them (a TOOLKIT status, a model that fails to regenerate), as before, and
// note it for the process besides, so that the program that drives them
// says memory instead of blaming the model.
#include "SessionFixture.h"  // first: its model's Handle() is also an OpenCASCADE macro

#include <Standard_Failure.hxx>
#include <Standard_OutOfMemory.hxx>

#include <cstdlib>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>

#include "platform/PathMapping.h"
#include "sim/common/MemoryShortage.h"
#include "sim/creo/GeomBuild.h"
#include "sim/creo/GeomGuard.h"
#include "sim/creo/OutOfMemory.h"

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

TEST_F(OutOfMemoryTest, AHandlerTellsALackOfMemoryFromOtherFailures) {
  EXPECT_FALSE(sim::HandlingOutOfMemory()) << "none handled";
  for (const Thrown& thrown : kThrown) {
    SCOPED_TRACE(thrown.what);
    try {
      thrown.raise();
    } catch (...) {
      EXPECT_EQ(sim::HandlingOutOfMemory(), thrown.memory);
    }
  }
}

// A model read while memory ran short may lack what the memory was for: the
// session does not open it, and says why.
TEST_F(OutOfMemoryTest, AStepFileOpenedAfterMemoryRanShortIsRefusedForThat) {
  const std::u16string file =
      platform::ToWindowsPath(std::string(std::getenv("QX_TEST_DATA")) + "/brep-hollow.step");
  simcommon::NoteMemoryShortage();
  EXPECT_EQ(session().Load(file, PRO_MDL_ANY), nullptr);
  EXPECT_EQ(session().LoadError(), "out of memory while opening the model");
}

}  // namespace
