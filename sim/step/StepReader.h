// STEP files read through OpenCASCADE's XDE reader, as the session opens
// them: each product a part or an assembly, with its name, the file's length
// unit, layers and material. A part's geometry comes as features, one per
// body, shell or wire of the product, each with the geometry step that puts
// it into the part: solids make the part's one solid geometry (several
// disjoint shells when there are several), a free shell or face is a quilt,
// a free wire a datum curve. A product whose children are only unnamed
// shapes of its own is one part holding them.
//
// Axis placements that the file names in a product's shape representation,
// or puts on a layer there, are the product's coordinate systems.
//
// This header carries no OpenCASCADE type.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "creo/Handles.h"
#include "sim/creo/GeomBuild.h"

namespace sim {

struct StepFeature {
  std::u16string name;  // the shape's name in the file (may be empty)
  int itemType = 0;     // what it makes: PRO_ITEM_SURFACE (a solid), PRO_ITEM_QUILT, PRO_ITEM_CURVE or PRO_ITEM_CSYS
  GeomStep step;
  std::vector<std::u16string> layers;  // layers the file puts this shape on
};

struct StepComponent {
  int product = 0;  // index into StepDocument::products
  ProMatrix transform{};  // rows 0 to 2 the axes, row 3 the origin, in the assembly's coordinates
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

// A warning the read gives before the reader starts (one that says why the
// read will take long), one line, for the user as soon as it comes.
using StepNoticeSink = std::function<void(const std::string&)>;

// The whole read (the check, the reader, the document's build) runs in a
// process of its own (StepReadChild.h), so that nothing the reader meets in
// a file ends this one. The file is opened here once, and what the reader
// reads is what was opened: a regular file. Throws GeomError, its text one
// line for the user, when the file can't be read, the check refuses it
// (StepFileCheck.h), the reader fails on it, crashes, is stopped or killed,
// memory runs out (here or in the reader's process), it holds no shape, or
// its assemblies nest deeper than the session takes. No product of the
// document contains itself.
StepDocument ReadStepFile(const std::string& path, const StepNoticeSink& notice = {});

}  // namespace sim
