/*
 * Builds a model step by step through chained calls. Features, dimensions and parameters go
 * straight into the owned model, and Status, Subtype, Hidden, Dimension and FeatureParameter act
 * on the last feature added. Layers and item names are only recorded as recipes, because they
 * refer to geometry items that exist only after regeneration. Build retrieves component models,
 * adds the model to the session, regenerates it, and then resolves those recipes by feature name.
 * A LayerRef describes one layer entry: an item by type and id, the model itself, a feature, or
 * every item of one type that a feature made.
 */
#include "sim/creo/ModelBuilder.h"

#include <cmath>

#include "platform/TextConversion.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/Session.h"
#include "sim/creo/Text.h"

namespace sim {

LayerRef LayerRef::Item(int type, int id) {
  LayerRef ref;
  ref.kind_ = Kind::kItem;
  ref.type_ = type;
  // The type and id are taken as given; nothing checks them against the model.
  ref.id_ = id;
  return ref;
}

LayerRef LayerRef::Feature(std::u16string featureName) {
  LayerRef ref;
  ref.kind_ = Kind::kFeature;
  ref.featureName_ = std::move(featureName);
  return ref;
}

LayerRef LayerRef::FeatureItems(std::u16string featureName, int itemType) {
  LayerRef ref;
  ref.kind_ = Kind::kFeatureItems;
  // type_ here is the geometry item type to collect from the named feature.
  ref.type_ = itemType;
  ref.featureName_ = std::move(featureName);
  return ref;
}

LayerRef LayerRef::Self() {
  LayerRef ref;
  ref.kind_ = Kind::kSelf;
  return ref;
}

namespace {

const sim::Feature* Find(const FeaturesByName& features, std::u16string_view name) {
  // The key is the NameKey of the name, so a look-up follows the same comparison as the keys Build
  // stores.
  const auto found = features.find(NameKey(name));
  return found == features.end() ? nullptr : found->second;
}

}  // namespace

void LayerRef::AppendTo(Model& model, const FeaturesByName& features, std::vector<ProLayerItem>& items) const {
  const ProMdl owner = model.Handle();
  switch (kind_) {
    case Kind::kItem:
      items.push_back(ProLayerItem{type_, id_, owner});
      return;
    case Kind::kSelf:
      // The model item is written with the model's type and id, so it resolves to the model
      // itself.
      items.push_back(ProLayerItem{model.Type(), model.Id(), owner});
      return;
    case Kind::kFeature:
    case Kind::kFeatureItems: {
      const sim::Feature* feature = Find(features, featureName_);
      // The throw leaves Build after the model has already been added to the session and
      // regenerated.
      if (!feature) throw std::runtime_error("layer item of an unknown feature: " + platform::ToUtf8(featureName_));
      if (kind_ == Kind::kFeature) {
        items.push_back(ProLayerItem{PRO_ITEM_FEATURE, feature->id, owner});
        return;
      }
      // The feature's items of that type come from the regenerated geometry; a feature that made
      // none adds nothing.
      for (int id : model.Geometry().ItemsOfFeature(feature->id, type_))
        items.push_back(ProLayerItem{type_, id, owner});
      return;
    }
  }
}

ModelBuilder::ModelBuilder(std::u16string name, int type) : model_(std::make_unique<Model>(std::move(name), type)) {
  // Every model starts in millimetre units until Units or NoUnits replaces them.
  model_->Units() = UnitSystem::ForLengthUnit(u"mm");
}

ModelBuilder& ModelBuilder::File(ModelFile file) {
  model_->File() = std::move(file);
  return *this;
}

ModelBuilder& ModelBuilder::Units(UnitSystem units) {
  model_->Units() = std::move(units);
  return *this;
}

ModelBuilder& ModelBuilder::NoUnits() {
  model_->Units().reset();
  return *this;
}

ModelBuilder& ModelBuilder::Feature(std::u16string name, int type, GeomStep step) {
  model_->AddFeature(type, std::move(name)).step = std::move(step);
  return *this;
}

sim::Feature& ModelBuilder::Last() {
  // Every call that acts on the last feature throws when no feature was added yet.
  if (model_->Features().empty()) throw std::logic_error("no feature to apply this to");
  return *model_->Features().back();
}

ModelBuilder& ModelBuilder::Status(int status) {
  Last().status = status;
  return *this;
}

ModelBuilder& ModelBuilder::Subtype(std::u16string subtype) {
  Last().subtype = std::move(subtype);
  return *this;
}

ModelBuilder& ModelBuilder::Hidden() {
  model_->SetHidden(PRO_ITEM_FEATURE, Last().id, true);
  return *this;
}

ModelBuilder& ModelBuilder::Dimension(std::u16string symbol, double value, DimensionOptions options) {
  // A value that is not finite is refused before any dimension is added.
  if (!std::isfinite(value)) throw std::invalid_argument("dimension value not finite: " + platform::ToUtf8(symbol));
  sim::Dimension& d = model_->AddDimension(Last().id, std::move(symbol), value);
  d.type = options.type;
  d.upperTolerance = options.upper;
  d.lowerTolerance = options.lower;
  d.reference = options.reference;
  d.relation = std::move(options.relation);
  return *this;
}

ModelBuilder& ModelBuilder::FeatureParameter(std::u16string name, ProParamvalue value, ParameterOptions options) {
  sim::Parameter* p = Last().parameters.Add(name, value);
  // Add answers null for a parameter it refuses, and the builder turns that into an exception.
  if (!p) throw std::invalid_argument("feature parameter name taken or too long, or its number not finite: " + platform::ToUtf8(name));
  p->driver = options.driver;
  p->locked = options.locked;
  return *this;
}

ModelBuilder& ModelBuilder::Component(std::u16string modelName, int modelType, Placement placement,
                                      std::u16string featureName) {
  // An empty feature name falls back to the placed model's name.
  sim::Feature& f = model_->AddFeature(PRO_FEAT_COMPONENT, featureName.empty() ? modelName : featureName);
  f.componentName = std::move(modelName);
  f.componentType = modelType;
  f.placement = placement;
  return *this;
}

ModelBuilder& ModelBuilder::AssemblyCut(std::u16string name, std::vector<Feature::Intersection> intersections,
                                        int type) {
  model_->AddFeature(type, std::move(name)).intersections = std::move(intersections);
  return *this;
}

ModelBuilder& ModelBuilder::Parameter(std::u16string name, double value, ParameterOptions options) {
  // The double and integer overloads wrap the number and go through the ProParamvalue overload.
  return Parameter(std::move(name), ParamValue::Double(value), options);
}

ModelBuilder& ModelBuilder::Parameter(std::u16string name, int value, ParameterOptions options) {
  return Parameter(std::move(name), ParamValue::Integer(value), options);
}

ModelBuilder& ModelBuilder::Parameter(std::u16string name, const char16_t* text, ParameterOptions options) {
  ProParamvalue value;
  // Text that ParamValue::String won't take is refused with an exception.
  if (!ParamValue::String(View(text), value)) throw std::invalid_argument("parameter text too long");
  return Parameter(std::move(name), value, options);
}

ModelBuilder& ModelBuilder::Parameter(std::u16string name, ProParamvalue value, ParameterOptions options) {
  sim::Parameter* p = model_->Parameters().Add(name, value);
  if (!p) throw std::invalid_argument("parameter name taken or too long, or its number not finite: " + platform::ToUtf8(name));
  p->driver = options.driver;
  p->locked = options.locked;
  return *this;
}

ModelBuilder& ModelBuilder::Layer(std::u16string name, int display, std::vector<LayerRef> items) {
  // Only recorded here; Build resolves the items once the geometry exists.
  layers_.push_back(LayerRecipe{std::move(name), display, std::move(items)});
  return *this;
}

ModelBuilder& ModelBuilder::ItemName(std::u16string featureName, int itemType, int index, std::u16string name) {
  // The index is zero-based among the named feature's items of that type.
  itemNames_.push_back(ItemNameRecipe{std::move(featureName), itemType, index, std::move(name)});
  return *this;
}

ModelBuilder& ModelBuilder::Material(sim::Material material) {
  model_->AddMaterial(std::move(material));
  return *this;
}

ModelBuilder& ModelBuilder::CurrentMaterial(std::u16string name) {
  model_->CurrentMaterial() = std::move(name);
  return *this;
}

ModelBuilder& ModelBuilder::FamilyTable() {
  model_->HasFamilyTable() = true;
  return *this;
}

ModelBuilder& ModelBuilder::InstanceOf(Model& generic) {
  model_->HasFamilyTable() = true;
  model_->Generic() = &generic;
  return *this;
}

ModelBuilder& ModelBuilder::Variant() {
  model_->IsVariant() = true;
  return *this;
}

Model& ModelBuilder::Build() {
  // Build moves model_ into the session, so a second Build finds it null and throws.
  if (!model_) throw std::logic_error("model already built");
  Session& session = Session::Get();
  for (const auto& feature : model_->Features())
    if (feature->IsComponent()) session.Retrieve(feature->componentName, feature->componentType);
  Model& model = session.AddModel(std::move(model_));
  // A failing regeneration throws, though the model is already in the session.
  if (ProError status = model.Regenerate())
    throw std::runtime_error("model " + platform::ToUtf8(model.Name()) + " fails to regenerate: " + std::to_string(status));
  // One look-up table for every name the recipes give: a part of many
  // features each on a layer of its own would otherwise walk the features
  // once per layer.
  FeaturesByName features;
  // emplace keeps the first feature of a given name when names repeat.
  for (const auto& feature : model.Features()) features.emplace(NameKey(feature->name), feature.get());
  for (const LayerRecipe& recipe : layers_) {
    // The layer is added before its items are resolved, so a ref that throws leaves the layer
    // partly filled.
    sim::Layer& layer = model.AddLayer(recipe.name, recipe.display);
    for (const LayerRef& ref : recipe.items) ref.AppendTo(model, features, layer.items);
  }
  for (const ItemNameRecipe& recipe : itemNames_) {
    const sim::Feature* feature = Find(features, recipe.featureName);
    const std::vector<int> ids =
        feature ? model.Geometry().ItemsOfFeature(feature->id, recipe.itemType) : std::vector<int>{};
    // A feature that made two items of the type takes indexes 0 and 1, so index 2 throws; an
    // unknown feature gives an empty list, so every index throws.
    if (recipe.index < 0 || recipe.index >= static_cast<int>(ids.size()))
      throw std::runtime_error("no such item to name: " + platform::ToUtf8(recipe.name));
    model.SetItemName(ids[recipe.index], recipe.name);
  }
  return model;
}

}  // namespace sim
