#include "sim/creo/BuiltinModels.h"

#include <cmath>

#include "sim/creo/ModelBuilder.h"
#include "sim/creo/SampleBracket.h"
#include "sim/creo/Session.h"
#include "sim/creo/FeatureDatum.h"
#include "sim/creo/FeatureQuilt.h"
#include "sim/creo/FeatureSolid.h"

namespace sim {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A plain cylindrical pin.
Model& BuildPin() {
  return ModelBuilder::Part(u"pin")
      .Feature(u"SHAFT", kFeatureProtrusion,
               FeatureCylinder({.base = {0, 0, 0}, .axis = {0, 0, 1}, .radius = "d0", .height = "d1"}))
      .Dimension(u"d0", 4, {.type = 9, .upper = 0.01, .lower = -0.01})
      .Dimension(u"d1", 40)
      .Parameter(u"PART_NO", u"PIN-4x40")
      .Material(Material::Steel())
      .Build();
}

// A part without solid, quilt or curve: a placeholder in its assembly.
Model& BuildPlaceholder() { return ModelBuilder::Part(u"placeholder").Parameter(u"NOTE", u"reserved").Build(); }

// Two pins side by side.
Model& BuildSubassembly() {
  return ModelBuilder::Assembly(u"subassembly")
      .Component(u"pin", PRO_MDL_PART, Placement::Translation(10, 0, 0), u"PIN_A")
      .Component(u"pin", PRO_MDL_PART, Placement::Translation(30, 0, 0), u"PIN_B")
      .Parameter(u"PIN_COUNT", 2)
      .Build();
}

// The bracket twice (the second turned a quarter about z), the pins'
// sub-assembly, a placeholder, a component whose model is not in session
// and an assembly cut through the second bracket and the first pin; of its
// own a guard sheet (a quilt) and a coordinate system.
Model& BuildAssembly() {
  Model& assembly = ModelBuilder::Assembly(u"assembly")
                        .Feature(u"ASM_CSYS", kFeatureCsys,
                                 FeatureDatumCsys({100, 50, 0}, {1, 0, 0}, {0, 0, 1}, u"ASM_CSYS"))
                        .Feature(u"GUARD", kFeatureSurface,
                                 FeatureSheet({.profile = {{-20, -20, 80}, {220, -20, 80}, {220, 120, 80}}, .depth = 5}))
                        .Component(u"bracket", PRO_MDL_PART, Placement(), u"BRACKET_1")
                        .Component(u"bracket", PRO_MDL_PART, Placement::RotationZ(kPi / 2, 200, 0, 0), u"BRACKET_2")
                        .Component(u"subassembly", PRO_MDL_ASSEMBLY, Placement::Translation(0, 0, 50))
                        .Component(u"placeholder", PRO_MDL_PART, Placement::Translation(0, -100, 0))
                        .Component(u"fastener", PRO_MDL_PART, Placement::Translation(50, 50, 0))
                        .AssemblyCut(u"ASM_CUT", {})
                        .Dimension(u"d0", 5)
                        .Parameter(u"REVISION", u"B")
                        .Parameter(u"ASSEMBLY_WEIGHT", 3.25)
                        .Build();
  Feature& cut = *assembly.FindFeature(u"ASM_CUT");
  const int sub = assembly.FindFeature(u"subassembly")->id;
  const int pinA = assembly.ComponentModel(*assembly.FindFeature(u"subassembly"))->FindFeature(u"PIN_A")->id;
  cut.intersections = {{{assembly.FindFeature(u"BRACKET_2")->id}, 1}, {{sub, pinA}, 1}};
  return assembly;
}

}  // namespace

void RegisterBuiltinModels(Session& session) {
  session.StoreModel(u"bracket", PRO_MDL_PART, []() -> Model& { return BuildBracket(); });
  session.StoreModel(u"pin", PRO_MDL_PART, BuildPin);
  session.StoreModel(u"placeholder", PRO_MDL_PART, BuildPlaceholder);
  session.StoreModel(u"subassembly", PRO_MDL_ASSEMBLY, BuildSubassembly);
  session.StoreModel(u"assembly", PRO_MDL_ASSEMBLY, BuildAssembly);
}

}  // namespace sim
