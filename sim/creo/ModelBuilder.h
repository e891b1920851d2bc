// Builds models for tests and samples in a few lines:
//
//   sim::Model& part = sim::ModelBuilder::Part(u"plate")
//       .Feature(u"BASE", sim::kFeatureProtrusion, sim::FeatureBox({"d0", "d1", "d2"}))
//         .Dimension(u"d0", 100).Dimension(u"d1", 60, {.upper = 0.1, .lower = -0.1}).Dimension(u"d2", 10)
//       .Parameter(u"WEIGHT", 2.5)
//       .Parameter(u"PART_NO", u"A-1", {.locked = true})
//       .Layer(u"BASE", PRO_LAYER_DISPLAY_SHOWN, {sim::LayerRef::FeatureItems(u"BASE", PRO_ITEM_SURFACE)})
//       .Material(sim::Material::Steel())
//       .Build();
//
// Dimension, FeatureParameter, Status, Subtype and Hidden apply to the
// feature added last. Build adds the model to the session, brings the
// components of an assembly into session when they are stored, and
// regenerates it; it throws std::runtime_error when that fails.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "sim/creo/Model.h"
#include "sim/creo/Placement.h"

namespace sim {

struct DimensionOptions {
  int type = 0;
  double upper = 0;
  double lower = 0;
  bool reference = false;
  std::function<double(const ValueLookup&)> relation{};
};

struct ParameterOptions {
  int driver = PRO_PARAM_DRIVER_NONE;
  bool locked = false;
};

// A model's features by the NameKey of their names, the first of each name
// as Model::FindFeature finds it.
using FeaturesByName = std::unordered_map<std::u16string, const Feature*>;

// An item a layer holds, resolved when the model is built.
class LayerRef {
 public:
  static LayerRef Item(int type, int id);
  // The feature itself (an item of type PRO_ITEM_FEATURE).
  static LayerRef Feature(std::u16string featureName);
  // The feature's geometry items of one type.
  static LayerRef FeatureItems(std::u16string featureName, int itemType);
  // The model itself (an item of the model's type).
  static LayerRef Self();

  void AppendTo(Model& model, const FeaturesByName& features, std::vector<ProLayerItem>& items) const;

 private:
  enum class Kind { kItem, kFeature, kFeatureItems, kSelf };
  Kind kind_ = Kind::kItem;
  int type_ = 0;
  int id_ = 0;
  std::u16string featureName_;
};

class ModelBuilder {
 public:
  ModelBuilder(std::u16string name, int type);
  static ModelBuilder Part(std::u16string name) { return ModelBuilder(std::move(name), PRO_MDL_PART); }
  static ModelBuilder Assembly(std::u16string name) { return ModelBuilder(std::move(name), PRO_MDL_ASSEMBLY); }

  ModelBuilder& File(ModelFile file);
  // Millimetres unless told otherwise.
  ModelBuilder& Units(UnitSystem units);
  ModelBuilder& NoUnits();

  ModelBuilder& Feature(std::u16string name, int type, GeomStep step = {});
  ModelBuilder& Status(int status);
  ModelBuilder& Subtype(std::u16string subtype);
  ModelBuilder& Hidden();
  ModelBuilder& Dimension(std::u16string symbol, double value, DimensionOptions options = {});
  ModelBuilder& FeatureParameter(std::u16string name, ProParamvalue value, ParameterOptions options = {});

  // Components of an assembly: a component feature placing the model of that
  // name and type; the feature is named after the model unless named here.
  ModelBuilder& Component(std::u16string modelName, int modelType, Placement placement = {},
                          std::u16string featureName = {});
  // An assembly cut (type PRO_FEAT_ASSEMBLY_CUT or PRO_FEAT_ASSEMBLY_CUT_COPY)
  // and the component paths it intersects.
  ModelBuilder& AssemblyCut(std::u16string name, std::vector<Feature::Intersection> intersections,
                            int type = PRO_FEAT_ASSEMBLY_CUT);

  // Model parameters. A bool converts to the integer overload: give
  // ParamValue::Boolean for a boolean parameter.
  ModelBuilder& Parameter(std::u16string name, double value, ParameterOptions options = {});
  ModelBuilder& Parameter(std::u16string name, int value, ParameterOptions options = {});
  ModelBuilder& Parameter(std::u16string name, const char16_t* text, ParameterOptions options = {});
  ModelBuilder& Parameter(std::u16string name, ProParamvalue value, ParameterOptions options = {});

  ModelBuilder& Layer(std::u16string name, int display, std::vector<LayerRef> items);
  // Names the index-th geometry item of the type that the feature makes (in
  // the order the feature lists them), as a user names a surface.
  ModelBuilder& ItemName(std::u16string featureName, int itemType, int index, std::u16string name);
  // A material of the part; the first one added is the current one.
  ModelBuilder& Material(sim::Material material);
  // Makes the named material current, whether the part defines it or not.
  ModelBuilder& CurrentMaterial(std::u16string name);

  ModelBuilder& FamilyTable();
  ModelBuilder& InstanceOf(Model& generic);
  ModelBuilder& Variant();

  Model& Build();

 private:
  sim::Feature& Last();

  struct LayerRecipe {
    std::u16string name;
    int display;
    std::vector<LayerRef> items;
  };

  struct ItemNameRecipe {
    std::u16string featureName;
    int itemType;
    int index;
    std::u16string name;
  };

  std::unique_ptr<Model> model_;
  std::vector<LayerRecipe> layers_;
  std::vector<ItemNameRecipe> itemNames_;
};

}  // namespace sim
