// The models every session can retrieve by name.
#include "SessionFixture.h"

namespace {

TEST_F(SessionTest, TheSubassemblyPlacesThePinTwiceAndThePlaceholderHasNoGeometry) {
  ProMdl mdl = nullptr;
  ASSERT_EQ(ProMdlRetrieve(u"subassembly", PRO_MDL_ASSEMBLY, &mdl), PRO_TK_NO_ERROR);
  sim::Model& sub = *sim::ModelOf(mdl);
  sim::Model* pin = session().FindModel(u"pin", PRO_MDL_PART);
  ASSERT_NE(pin, nullptr) << "retrieving the assembly brings its components";
  int components = 0;
  // Each feature adds one if it is a component whose model is the pin, since the bool converts to
  // 0 or 1. The sum therefore counts both placements.
  for (const auto& f : sub.Features()) components += f->IsComponent() && sub.ComponentModel(*f) == pin;
  EXPECT_EQ(components, 2);
  ASSERT_EQ(ProMdlRetrieve(u"placeholder", PRO_MDL_PART, &mdl), PRO_TK_NO_ERROR);
  // The placeholder part can be retrieved, but it holds no features.
  EXPECT_TRUE(sim::ModelOf(mdl)->Features().empty());
}

}  // namespace
