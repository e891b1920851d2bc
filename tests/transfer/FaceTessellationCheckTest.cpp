// The facet check of a surface with several outer contours: its facets fall
// into one group per connected piece, and it passes only when there are as
// many pieces as outer contours.
#include <set>

#include "BrepFixture.h"
#include "SurfaceContours.h"
#include "creo/Toolkit.h"
#include "sim/creo/SampleParts.h"

namespace {

using FaceTessellationCheckTest = BrepTest;

TEST_F(FaceTessellationCheckTest, ASurfacePassesWhenItsFacetsFallIntoOnePiecePerOuterContour) {
  sim::Model& part = brep_parts::GroovedBlock();
  Use(part);
  int split = 0;
  for (const auto& [surface, outer] : SurfacesWithOuterContours(part)) {
    collector->currentSurface = surface;
    collector->contourCount = outer;
    EXPECT_EQ(collector->CheckFaceTessellation(), S_OK);
    EXPECT_EQ(static_cast<int>(collector->vertexGroups.size()), outer);
    // No vertex is in two groups.
    std::set<std::int32_t> seen;
    for (const auto& [key, group] : collector->vertexGroups)
      for (const auto& [index, point] : group) EXPECT_TRUE(seen.insert(index).second) << index;
    if (outer == 2) {
      ++split;
      // A connected surface with a second contour claimed fails however its
      // facets come: groups are merged until no two share a vertex.
      for (const auto& [other, otherOuter] : SurfacesWithOuterContours(part)) {
        if (otherOuter != 1) continue;
        collector->currentSurface = other;
        collector->contourCount = 2;
        EXPECT_EQ(collector->CheckFaceTessellation(), E_FAIL);
        EXPECT_EQ(collector->vertexGroups.size(), 1u) << "the groups stay for the fallback";
      }
    }
  }
  EXPECT_EQ(split, 1);
  collector->FreeTessellationBuffers();
  EXPECT_TRUE(collector->vertexGroups.empty());
}

TEST_F(FaceTessellationCheckTest, ASurfaceTheToolkitCannotTessellatePassesAndMissingSettingsFail) {
  sim::Model& part = sim::BuildBlockPart(u"B");
  Use(part);
  collector->currentSurface = SurfacesWithOuterContours(part).front().first;
  collector->contourCount = 2;
  CreoFaults().FailOnce("ProSurfaceTessellationGet", PRO_TK_GENERAL_ERROR);
  EXPECT_EQ(collector->CheckFaceTessellation(), S_OK);
  EXPECT_TRUE(collector->vertexGroups.empty());
  for (const char* call : {"ProSurfacetessellationinputAlloc", "ProTessellationFacetsGet", "ProTessellationNormalsGet"}) {
    CreoFaults().FailOnce(call, PRO_TK_GENERAL_ERROR);
    EXPECT_EQ(collector->CheckFaceTessellation(), E_FAIL) << call;
  }
}

}  // namespace
