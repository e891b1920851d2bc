// Where a vertex goes when its edges' ends disagree.
#include <gtest/gtest.h>

#include "transfer/VertexRule.h"

namespace {

TEST(VertexRule, PlacesTheVertexByHowManyEndsMeetTheFirst) {
  struct Case {
    const char* name;
    std::vector<Point3> ends;
    Point3 position;
    int coinciding;
  };
  const Point3 a{1, 2, 3};
  const Case cases[] = {
      {"one end", {a}, a, 0},
      {"two ends that meet", {a, {1, 2, 3.00005}}, a, 1},
      {"three ends that meet exactly", {a, a, a}, a, 2},
      // One end 0.001 off: the mean of the first and the one that does not
      // meet it, the meeting one left out.
      {"three ends, the last one off", {{0, 0, 0}, {0, 0, 0}, {0.001, 0, 0}}, {0.0005, 0, 0}, 1},
      {"three ends, the first one off", {{0.001, 0, 0}, {0, 0, 0}, {0, 0, 0}}, {0.001 / 3, 0, 0}, 0},
      {"two ends apart", {{0, 0, 0}, {0, 0, 0.002}}, {0, 0, 0.001}, 0},
      {"four ends, two meeting the first", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0.004, 0, 0}}, {0.001, 0, 0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const VertexPlacement placed = PlaceVertex(c.ends);
    EXPECT_EQ(placed.coinciding, c.coinciding);
    EXPECT_NEAR(placed.position.x, c.position.x, 1e-12);
    EXPECT_NEAR(placed.position.y, c.position.y, 1e-12);
    EXPECT_NEAR(placed.position.z, c.position.z, 1e-12);
  }
}

}  // namespace
