// The sample part "bracket" regenerates from its dimensions: each change
// adds or removes exactly the material it should, a relation follows the
// dimension it reads, and every id stays.
#include "GeomTestSupport.h"

#include <cmath>
#include <map>

#include "sim/creo/GeomModel.h"
#include "sim/creo/GeomModelState.h"
#include "sim/creo/SampleBracket.h"

namespace sim {
namespace {

std::vector<int> SurfaceIds(ProMdl model) {
  std::vector<int> ids;
  for (ProSurface surface : SolidSurfaces(model)) ids.push_back(IdOf(surface));
  return ids;
}

TEST_F(GeomTest, TheBracketRegeneratesByItsDimensionsAndKeepsEveryId) {
  // The round at the boss's foot: a ring whose section is r^2 (1 - pi/4).
  const double footSection = 3.0 * 3.0 * (1 - M_PI / 4);
  const struct {
    const char16_t* symbol;
    double value;
    double volumeChange;
  } cases[] = {
      {u"d0", 120, 20.0 * 60.0 * 10.0},                       // a longer plate
      {u"d5", 25, M_PI * (12.0 * 12.0 - 6.0 * 6.0) * 5.0},    // a taller boss, bored through
      {u"d4", 14,  // a wider boss; its bore, through boss and plate, follows by relation
       M_PI * ((14.0 * 14.0 - 7.0 * 7.0) - (12.0 * 12.0 - 6.0 * 6.0)) * 20.0 - M_PI * (7.0 * 7.0 - 6.0 * 6.0) * 10.0 +
           2 * M_PI * 2.0 * footSection},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.symbol, c.symbol + 2));
    Session::Reset();
    Model& bracket = BuildBracket();
    ProMassProperty before;
    ASSERT_EQ(ProSolidMassPropertyGet(MdlOf(bracket), nullptr, &before), PRO_TK_NO_ERROR);
    const std::vector<int> surfaces = SurfaceIds(MdlOf(bracket));
    const std::map<int, int> items = bracket.Geometry().State().itemTypes;

    bracket.FindDimension(c.symbol)->value = c.value;
    bracket.Touch();
    ASSERT_EQ(bracket.Regenerate(), PRO_TK_NO_ERROR);

    ProMassProperty after;
    ASSERT_EQ(ProSolidMassPropertyGet(MdlOf(bracket), nullptr, &after), PRO_TK_NO_ERROR);
    EXPECT_NEAR(after.volume - before.volume, c.volumeChange, 1e-6 * before.volume);
    EXPECT_EQ(SurfaceIds(MdlOf(bracket)), surfaces);
    EXPECT_EQ(bracket.Geometry().State().itemTypes, items) << "every surface, edge, quilt, curve, point and csys";
  }
}

}  // namespace
}  // namespace sim
