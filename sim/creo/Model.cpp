/*
 * Implements the simulated model: it keeps features, dimensions, layers, materials, item names,
 * hidden and inactive items, and rebuilds its geometry on regeneration. AddFeature and
 * AddDimension call Touch, which marks the model dirty and raises the revision behind the version
 * stamp. Regenerate takes any scripted status first and then calls Rebuild, which rebuilds changed
 * components in session, evaluates dimension relations, and runs each geometry-making feature's
 * step into a new GeomBuild that the GeomModel adopts only when every step succeeded. Values are
 * looked up by name through dimension symbols first, then numeric model parameters.
 */
#include "sim/creo/Model.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <limits>
#include <utility>

#include "platform/TextConversion.h"
#include "sim/common/HandledOutOfMemory.h"
#include "sim/creo/GeomBuild.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/Session.h"
#include "sim/creo/Text.h"

namespace sim {
namespace {

int NextSerial() {
  // One counter for every model in the process, so no two models start from the same revision.
  static int serial = 0;
  return ++serial;
}

}  // namespace

Model::Model(std::u16string name, int type)
    : name_(std::move(name)),
      type_(type),
      id_(NextId()),
      geometry_(std::make_unique<GeomModel>([this] { return NextId(); }, this)) {
  // Revisions start a thousand apart: the third model built starts at 3000, and its first Touch
  // makes 3001.
  revision_ = NextSerial() * 1000;
}

Model::~Model() = default;

std::u16string Model::TypeText() const {
  switch (type_) {
    case PRO_MDL_PART:
      return u"prt";
    case PRO_MDL_ASSEMBLY:
      return u"asm";
    default:
      // Any type other than part or assembly gives the drawing extension.
      return u"drw";
  }
}

std::u16string Model::Origin() const {
  // With path "C:\m\", name "gear", a part and version 4 this gives "C:\m\gear.prt.4"; a version
  // of 0 or less adds no suffix.
  std::u16string origin = file_.path + name_ + u"." + TypeText();
  if (file_.version > 0) origin.append(u".").append(platform::ToUtf16(std::to_string(file_.version)));
  return origin;
}

Feature& Model::AddFeature(int type, std::u16string name) {
  auto feature = std::make_unique<Feature>();
  feature->id = NextId();
  feature->type = type;
  feature->name = std::move(name);
  // The map keeps a raw pointer to the heap Feature, which stays put when features_ grows and
  // moves its unique_ptrs.
  featureById_.emplace(feature->id, feature.get());
  features_.push_back(std::move(feature));
  Touch();
  return *features_.back();
}

Feature* Model::FindFeature(int id) {
  const auto found = featureById_.find(id);
  return found == featureById_.end() ? nullptr : found->second;
}

Feature* Model::FindFeature(std::u16string_view name) {
  for (auto& f : features_)
    if (SameName(f->name, name)) return f.get();
  return nullptr;
}

Dimension& Model::AddDimension(int featureId, std::u16string symbol, double value) {
  Dimension d;
  d.id = nextDimensionId_++;
  d.featureId = featureId;
  // An empty symbol becomes "d" and the dimension's id: the third dimension added gets "d2", as
  // ids start at 0.
  d.symbol = symbol.empty() ? std::u16string(u"d").append(platform::ToUtf16(std::to_string(d.id))) : std::move(symbol);
  d.value = value;
  // A deque keeps earlier elements in place on emplace_back, so the pointers held in both maps
  // stay valid.
  Dimension& added = dimensions_.emplace_back(std::move(d));
  dimensionById_.emplace(added.id, &added);
  // emplace leaves an existing key alone, so a repeated symbol keeps naming the first dimension
  // that had it.
  dimensionBySymbol_.emplace(NameKey(added.symbol), &added);
  Touch();
  return added;
}

Dimension* Model::FindDimension(int id) {
  const auto found = dimensionById_.find(id);
  return found == dimensionById_.end() ? nullptr : found->second;
}

Dimension* Model::FindDimension(std::u16string_view symbol) {
  // Reuses the const look-up and removes const from its answer; the dimension itself belongs to
  // this non-const model.
  return const_cast<Dimension*>(std::as_const(*this).FindDimension(symbol));
}

const Dimension* Model::FindDimension(std::u16string_view symbol) const {
  const auto found = dimensionBySymbol_.find(NameKey(symbol));
  return found == dimensionBySymbol_.end() ? nullptr : found->second;
}

double Model::LookUpValue(std::string_view name) const {
  const std::u16string wide = platform::ToUtf16(name);
  // A dimension symbol hides a model parameter of the same name.
  if (const Dimension* d = FindDimension(wide)) return d->value;
  if (const Parameter* p = parameters_.Find(wide)) {
    if (p->value.type == PRO_PARAM_DOUBLE) return p->value.doubleValue;
    // Integer parameters are converted to double; a text parameter or an unknown name ends in NaN.
    if (p->value.type == PRO_PARAM_INTEGER) return p->value.intValue;
  }
  return std::numeric_limits<double>::quiet_NaN();
}

Layer& Model::AddLayer(std::u16string name, int display) {
  Layer layer;
  layer.id = NextId();
  layer.name = std::move(name);
  layer.display = display;
  layers_.push_back(std::move(layer));
  // Adding a layer does not call Touch, so the revision and the dirty flag stay as they were.
  return layers_.back();
}

Layer* Model::FindLayer(std::u16string_view name) {
  for (auto& l : layers_)
    if (SameName(l.name, name)) return &l;
  return nullptr;
}

Layer* Model::FindLayer(int id) {
  for (auto& l : layers_)
    if (l.id == id) return &l;
  return nullptr;
}

Material& Model::AddMaterial(Material material) {
  material.id = NextId();
  // The first material added becomes current unless a current name was already set.
  if (!currentMaterial_) currentMaterial_ = material.name;
  materials_.push_back(std::move(material));
  return materials_.back();
}

Material* Model::FindMaterial(std::u16string_view name) {
  for (auto& m : materials_)
    if (m.name == name) return &m;
  return nullptr;
}

Material* Model::FindMaterial(int id) {
  for (auto& m : materials_)
    if (m.id == id) return &m;
  return nullptr;
}

double Model::Density() const {
  // The current material is found by exact name; no current name, or one naming no material, gives
  // 0.
  if (!currentMaterial_) return 0;
  for (const auto& m : materials_)
    if (m.name == *currentMaterial_) return m.Density();
  return 0;
}

void Model::SetItemName(int id, std::u16string name) {
  // A linear search keeps one entry per id, so naming an item again replaces its earlier name.
  for (auto& [itemId, itemName] : itemNames_)
    if (itemId == id) {
      itemName = std::move(name);
      return;
    }
  itemNames_.emplace_back(id, std::move(name));
}

std::u16string Model::ItemName(int id) const {
  for (const auto& [itemId, itemName] : itemNames_)
    if (itemId == id) return itemName;
  // Without a given name, the geometry's own name for the id is answered.
  return geometry_->ItemName(id);
}

void Model::SetHidden(int type, int id, bool hidden) {
  if (hidden)
    hidden_.emplace(type, id);
  else
    hidden_.erase({type, id});
}

bool Model::IsHidden(int type, int id) const { return hidden_.count({type, id}) != 0; }

void Model::SetInactive(int id, bool inactive) {
  if (inactive)
    inactive_.insert(id);
  else
    inactive_.erase(id);
}

bool Model::IsInactive(int id) const { return inactive_.count(id) != 0; }

// With a model named "a:b" at revision 2001 the stamp is "VS-2001-a_b".
std::string Model::Verstamp() const {
  // No ":" in it: a fingerprint is the stamp, ":" and the area.
  std::string name = platform::ToUtf8(name_);
  std::replace(name.begin(), name.end(), ':', '_');
  return "VS-" + std::to_string(revision_) + "-" + name;
}

void Model::Touch() {
  dirty_ = true;
  ++revision_;
}

// Replaces any statuses left over from an earlier script.
void Model::ScriptRegeneration(std::vector<ProError> statuses) { script_.assign(statuses.begin(), statuses.end()); }

ProError Model::Regenerate(int flags) {
  // The flags are recorded even when a scripted status then answers without regenerating.
  regenerationFlags_.push_back(flags);
  ProError scripted = PRO_TK_NO_ERROR;
  if (!script_.empty()) {
    scripted = script_.front();
    script_.pop_front();
    // Any other scripted status is answered without rebuilding, so the model stays dirty.
    if (scripted != PRO_TK_NO_ERROR && scripted != PRO_TK_UNATTACHED_FEATS) return scripted;
  }
  if (ProError status = Rebuild()) return status;
  // A scripted 0 or PRO_TK_UNATTACHED_FEATS is answered only after a rebuild that succeeded; a
  // failing rebuild's status comes first.
  return scripted;
}

ProError Model::RebuildComponents() {
  for (const auto& feature : features_) {
    // Only active component features whose model is in session are considered; the others are
    // skipped silently.
    if (!feature->IsComponent() || feature->status != PRO_FEAT_ACTIVE) continue;
    Model* component = ComponentModel(*feature);
    if (!component) continue;
    if (component->NeedsRegeneration()) {
      // A dirty component is rebuilt whole, which also walks its own components; a clean
      // sub-assembly is still walked so a dirty part deeper down is rebuilt.
      if (ProError status = component->Rebuild()) return status;
    } else if (component->Type() == PRO_MDL_ASSEMBLY) {
      if (ProError status = component->RebuildComponents()) return status;
    }
  }
  return PRO_TK_NO_ERROR;
}

ProError Model::Rebuild() {
  if (ProError status = RebuildComponents()) return status;
  // Relations and steps read values through this look-up, so a relation sees values that earlier
  // relations in this pass wrote, dimensions going in creation order.
  const ValueLookup lookup = [this](std::string_view name) { return LookUpValue(name); };
  try {
    for (auto& d : dimensions_) {
      if (!d.relation) continue;
      const double value = d.relation(lookup);
      // A relation that gives no finite number fails the regeneration.
      if (!std::isfinite(value)) throw std::domain_error("a relation gives no number");
      d.value = value;
    }
    // Steps build into a new GeomBuild, and geometry_ adopts it only after every step has run, so
    // a failing step leaves the previous geometry in place.
    GeomBuild build;
    for (const auto& feature : features_) {
      if (!feature->MakesGeometry()) continue;
      build.BeginFeature(feature->id);
      feature->step(build, lookup);
    }
    geometry_->Adopt(std::move(build));
  } catch (const std::exception&) {
    // A step that can't be made fails the regeneration; one that lacked
    // memory is no fault of the model, and is noted as such.
    simcommon::NoteIfHandlingOutOfMemory();
    // dirty_ stays true on failure, so the next regeneration rebuilds again.
    return PRO_TK_GENERAL_ERROR;
  }
  // The stamp moved when the model was changed (Touch); regenerating what
  // did not change leaves it, so a part nobody edited keeps its stamp.
  dirty_ = false;
  return PRO_TK_NO_ERROR;
}

GeomModel& Model::Geometry() { return *geometry_; }
const GeomModel& Model::Geometry() const { return *geometry_; }

Model* Model::ComponentModel(const Feature& component) const {
  // Looks the component up in the session by name and type; null when it is not there.
  return Session::Get().FindModel(component.componentName, component.componentType);
}

Model* ModelOf(ProMdl mdl) { return Session::Get().LiveModel(mdl); }

}  // namespace sim
