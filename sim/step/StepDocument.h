// A read STEP file as plain data: each product a part or an assembly, with
// its name, the file's length unit, layers and material. A part's geometry
// comes as features, one per body, shell or wire of the product: solids
// make the part's one solid geometry (several disjoint shells when there
// are several), a free shell or face is a quilt, a free wire a datum curve.
// A product whose children are only unnamed shapes of its own is one part
// holding them. Axis placements that the file names in a product's shape
// representation, or puts on a layer there, are the product's coordinate
// systems.
#pragma once

#include <TopoDS_Shape.hxx>

#include <array>
#include <string>
#include <vector>

namespace simstep {

struct StepFeature {
  enum class Kind {
    kSolid,  // material of the part's solid geometry
    kQuilt,
    kCurve,
    kCsys,
  };
  std::u16string name;  // the shape's name in the file (may be empty)
  Kind kind = Kind::kSolid;
  TopoDS_Shape shape;              // a solid's, quilt's or curve's; null for a coordinate system
  std::array<double, 9> csys{};    // a coordinate system's origin, x axis and z axis
  std::vector<std::u16string> layers;  // layers the file puts this shape on
};

// A 4x4 placement: rows 0 to 2 the axes, row 3 the origin.
using StepTransform = std::array<std::array<double, 4>, 4>;

struct StepComponent {
  int product = 0;          // index into StepDocument::products
  StepTransform transform{};  // in the assembly's coordinates
};

struct StepProduct {
  std::u16string name;  // may be empty, long or hold any character: the file's
  bool assembly = false;
  std::vector<StepFeature> features;      // a part's
  std::vector<std::u16string> layers;     // layers the file puts the whole product on
  std::u16string material;                // empty when none
  double density = 0;                     // the material's, as the file gives it
  std::vector<StepComponent> components;  // an assembly's, in file order
};

struct StepDocument {
  std::u16string lengthUnit;  // "mm", "cm", "m", "in", "ft" or "micron": the file's; coordinates are in it
  std::vector<StepProduct> products;
  int root = 0;  // the product the file is: a part or the top assembly
  // What the reader repaired or left out, and the shapes the import left out
  // or demoted (a face without a bound or with an open loop, a solid that is
  // not closed): one line each, naming the model, the shape and what was done.
  std::vector<std::string> warnings;
};

}  // namespace simstep
