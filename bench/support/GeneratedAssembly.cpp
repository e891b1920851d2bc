/*
 * Builds block parts, and the assemblies that place them, into the current session. Flat puts
 * every part straight into the root on an x-y grid. Nested groups the parts into sub-assemblies
 * twice with Group and puts the top groups into the root. Models are built bottom up, so every
 * model a holder names exists before the holder is built, and the counts and part list are filled
 * as the models are built.
 */
#include "bench/support/GeneratedAssembly.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/TextConversion.h"
#include "sim/creo/Model.h"
#include "sim/creo/ModelBuilder.h"
#include "sim/creo/FeatureSolid.h"

namespace bench {

namespace {

constexpr double kLength = 4, kWidth = 3, kHeight = 2;
// Grid pitches that keep neighbouring blocks apart.
constexpr double kPitchX = 6, kPitchY = 5, kPitchZ = 4;

std::u16string Numbered(std::u16string_view prefix, int index) {
  return std::u16string(prefix) + platform::ToUtf16(std::to_string(index));
}

sim::Model& BlockPart(int index) {
  return sim::ModelBuilder::Part(Numbered(u"P", index))
      .Feature(u"BLOCK", sim::kFeatureProtrusion, sim::FeatureBox({{0, 0, 0}, kLength, kWidth, kHeight, false}))
      .Build();
}

// The sub-assembly or root holding the named models one after the other
// along one axis (0 x, 1 y, 2 z).
sim::Model& Holding(std::u16string name, const std::vector<std::u16string>& models, int type, int axis) {
  sim::ModelBuilder builder = sim::ModelBuilder::Assembly(std::move(name));
  const double pitch[] = {kPitchX, kPitchY, kPitchZ};
  for (std::size_t i = 0; i < models.size(); ++i) {
    double offset[3] = {0, 0, 0};
    // Only the chosen axis moves: the third model along y sits at 5 x 2 = 10.
    offset[axis] = pitch[axis] * static_cast<double>(i);
    builder.Component(models[i], type, sim::Placement::Translation(offset[0], offset[1], offset[2]));
  }
  return builder.Build();
}

GeneratedAssembly Flat(int n) {
  GeneratedAssembly made;
  // The number of columns per row is the ceiling of the square root: n = 10 gives 4, so part 5
  // sits at (6, 5, 0).
  const int perRow = std::max(1, static_cast<int>(std::ceil(std::sqrt(n))));
  sim::ModelBuilder root = sim::ModelBuilder::Assembly(u"ASM");
  for (int i = 0; i < n; ++i) {
    made.partModels.push_back(&BlockPart(i));
    root.Component(Numbered(u"P", i), PRO_MDL_PART,
                   sim::Placement::Translation(kPitchX * (i % perRow), kPitchY * (i / perRow), 0));
  }
  made.root = &root.Build();
  made.parts = n;
  return made;
}

// Groups the names by count into new assemblies named prefix0, prefix1, ...
std::vector<std::u16string> Group(const std::vector<std::u16string>& names, int count, std::u16string_view prefix,
                                  int type, int axis, GeneratedAssembly& made) {
  std::vector<std::u16string> groups;
  // The last group takes whatever is left: five names in twos give groups of 2, 2 and 1.
  for (std::size_t first = 0; first < names.size(); first += static_cast<std::size_t>(count)) {
    const std::size_t last = std::min(names.size(), first + static_cast<std::size_t>(count));
    groups.push_back(Numbered(prefix, static_cast<int>(groups.size())));
    Holding(groups.back(), std::vector<std::u16string>(names.begin() + static_cast<long>(first),
                                                       names.begin() + static_cast<long>(last)),
            type, axis);
    ++made.subassemblies;
  }
  return groups;
}

GeneratedAssembly Nested(int n) {
  GeneratedAssembly made;
  // Branching is the cube root rounded up, at least 2: n = 1000 gives 10, which makes 100 S2_
  // groups along x, 10 S1_ groups along y, and the root stacking them along z.
  const int branching = std::max(2, static_cast<int>(std::ceil(std::cbrt(n))));
  std::vector<std::u16string> parts;
  for (int i = 0; i < n; ++i) {
    made.partModels.push_back(&BlockPart(i));
    parts.push_back(Numbered(u"P", i));
  }
  made.parts = n;
  const std::vector<std::u16string> lower = Group(parts, branching, u"S2_", PRO_MDL_PART, 0, made);
  const std::vector<std::u16string> upper = Group(lower, branching, u"S1_", PRO_MDL_ASSEMBLY, 1, made);
  made.root = &Holding(u"ASM", upper, PRO_MDL_ASSEMBLY, 2);
  return made;
}

}  // namespace

GeneratedAssembly GenerateAssembly(int n, AssemblyShape shape) {
  // A count below one is refused with invalid_argument.
  if (n < 1) throw std::invalid_argument("an assembly of no component");
  return shape == AssemblyShape::kFlat ? Flat(n) : Nested(n);
}

std::string ShapeName(AssemblyShape shape) { return shape == AssemblyShape::kFlat ? "flat" : "nested"; }

}  // namespace bench
