// The shells query answers with the connected pieces of each shell: a shell
// whose faces fall into sets that share no edge is one shell per set, and a
// set that encloses material from inside is a void.
#include "GeomTestSupport.h"

#include <algorithm>
#include <vector>

#include "sim/creo/Array.h"
#include "tests/common/OneShellSolid.h"

namespace sim {
namespace {

struct Shell {
  int type;
  int faces;
  bool operator==(const Shell&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Shell& s) {
  return out << (s.type == PRO_SHELL_OUTER ? "outer" : "void") << " of " << s.faces << " faces";
}

std::vector<Shell> ShellsOf(Model& model, std::vector<int>* surfaceIds = nullptr) {
  ProShellinfo* shells = nullptr;
  ProShellface* faces = nullptr;
  EXPECT_EQ(ProSldsurfaceShellsAndVoidsFind(MdlOf(model), &shells, &faces), PRO_TK_NO_ERROR);
  int count = 0, faceCount = 0;
  ProArraySizeGet(shells, &count);
  ProArraySizeGet(faces, &faceCount);
  std::vector<Shell> found;
  for (int s = 0; s < count; ++s) found.push_back({shells[s].shellType, shells[s].faceCount});
  for (int f = 0; surfaceIds && f < faceCount; ++f) surfaceIds->push_back(faces[f].surfaceId);
  ProArrayFree(&shells);
  ProArrayFree(&faces);
  return found;
}

TEST_F(GeomTest, EachConnectedSetOfFacesOfAShellIsAShellOfItsOwn) {
  const Shell outer6{PRO_SHELL_OUTER, 6}, void6{PRO_SHELL_VOID, 6};
  const struct Case {
    const char* name;
    std::vector<ShellBox> boxes;
    std::vector<Shell> shells;  // outer shells first, each set in the order of its first face
  } cases[] = {
      {"one box", {{{0, 0, 0}, 10, false}}, {outer6}},
      {"three boxes apart", {{{0, 0, 0}, 10, false}, {{20, 0, 0}, 5, false}, {{40, 0, 0}, 5, false}},
       {outer6, outer6, outer6}},
      {"a box, a void inside it and a box apart",
       {{{0, 0, 0}, 10, false}, {{3, 3, 3}, 4, true}, {{20, 0, 0}, 5, false}},
       {outer6, outer6, void6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session::Reset();
    Model& part = PartIncluding(u"pieces", OneShellSolid(c.boxes));
    std::vector<int> surfaceIds;
    EXPECT_EQ(ShellsOf(part, &surfaceIds), c.shells);
    // Every surface of the solid in exactly one shell.
    std::vector<int> all;
    for (ProSurface surface : SolidSurfaces(MdlOf(part))) all.push_back(IdOf(surface));
    std::sort(surfaceIds.begin(), surfaceIds.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(surfaceIds, all);
  }
}

}  // namespace
}  // namespace sim
