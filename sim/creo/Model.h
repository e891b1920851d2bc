// A model of the simulated session: a part, an assembly or a model of
// another type. It holds its features in order, their dimensions and
// parameters, its own parameters, layers, materials, units and names, and the
// geometry its features make; features and geometry items draw their ids
// from the model's one id counter.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "creo/Geometry.h"
#include "creo/Models.h"
#include "sim/creo/Dimension.h"
#include "sim/creo/Feature.h"
#include "sim/creo/Layer.h"
#include "sim/creo/Material.h"
#include "sim/creo/Parameter.h"
#include "sim/creo/UnitSystem.h"

// What a ProMdl points at; sim::Model is one.
struct ProMdlObject {
 protected:
  ~ProMdlObject() = default;
};

namespace sim {

class GeomModel;

// A model type that is neither part nor assembly (a drawing, say).
constexpr int kOtherModelType = 4;

// Where a model's file lives, as ProMdlDataGet and ProMdlOriginGet tell it.
struct ModelFile {
  std::u16string path;    // folder, with its trailing separator
  std::u16string device;  // drive letter, or empty
  std::u16string host;    // server, or empty
  int version = 1;
  int subclass = 0;
};

class Model : public ProMdlObject {
 public:
  Model(std::u16string name, int type);
  ~Model();
  Model(const Model&) = delete;
  Model& operator=(const Model&) = delete;

  ProMdl Handle() { return this; }
  const std::u16string& Name() const { return name_; }
  int Type() const { return type_; }
  // The extension of the model's file: "prt", "asm" or "drw".
  std::u16string TypeText() const;
  // The model's own item id.
  int Id() const { return id_; }
  // The next id of the model's one id counter.
  int NextId() { return nextId_++; }

  ModelFile& File() { return file_; }
  const ModelFile& File() const { return file_; }
  // The full origin path with its version ("C:\m\gear.prt.4").
  std::u16string Origin() const;

  // Features, in feature order.
  Feature& AddFeature(int type, std::u16string name);
  const std::vector<std::unique_ptr<Feature>>& Features() const { return features_; }
  Feature* FindFeature(int id);
  Feature* FindFeature(std::u16string_view name);

  // The model's own parameters.
  ParameterList& Parameters() { return parameters_; }
  const ParameterList& Parameters() const { return parameters_; }

  // Dimensions, in creation order (ids from 0, a counter of their own). A
  // look-up by id or symbol costs the same however many the model holds; a
  // symbol names the first dimension that has it.
  Dimension& AddDimension(int featureId, std::u16string symbol, double value);
  std::deque<Dimension>& Dimensions() { return dimensions_; }
  Dimension* FindDimension(int id);
  Dimension* FindDimension(std::u16string_view symbol);
  const Dimension* FindDimension(std::u16string_view symbol) const;
  // The current value of a dimension symbol or of a numeric model
  // parameter; NaN when there is none.
  double LookUpValue(std::string_view name) const;

  // Layers.
  Layer& AddLayer(std::u16string name, int display);
  std::deque<Layer>& Layers() { return layers_; }
  Layer* FindLayer(std::u16string_view name);
  Layer* FindLayer(int id);

  // Materials of the part and the current one (a name that may name none).
  Material& AddMaterial(Material material);
  Material* FindMaterial(std::u16string_view name);
  Material* FindMaterial(int id);
  std::optional<std::u16string>& CurrentMaterial() { return currentMaterial_; }
  // The current material's mass density; 0 when there is none.
  double Density() const;

  // The mass properties last computed for the model, with what they were
  // computed for (the version stamps, densities and placements of the models
  // that make the geometry, the coordinate system's name): computing them is
  // the costliest query of the session, and the CAD program keeps them with
  // the model too.
  struct MassPropertyCache {
    std::string geometry;
    std::u16string csys;
    ProMassProperty value{};
  };
  std::optional<MassPropertyCache>& MassProperties() { return massProperties_; }

  // The principal unit system; none when the model has no readable one.
  std::optional<UnitSystem>& Units() { return units_; }
  const std::optional<UnitSystem>& Units() const { return units_; }

  // Names given to items (points, csys, surfaces, ...); then the geometry's.
  void SetItemName(int id, std::u16string name);
  std::u16string ItemName(int id) const;
  // Hidden items, by type and id (features, and the model item itself).
  void SetHidden(int type, int id, bool hidden);
  bool IsHidden(int type, int id) const;
  // Inactive geometry items (quilts, curves, ...), by id.
  void SetInactive(int id, bool inactive);
  bool IsInactive(int id) const;

  // Family tables and variant models.
  bool& HasFamilyTable() { return hasFamilyTable_; }
  // The generic of a family-table instance (null for a generic).
  Model*& Generic() { return generic_; }
  bool& IsVariant() { return variant_; }

  // The version stamp: changes whenever the model changes, not when an
  // unchanged model is regenerated; it holds no ":".
  std::string Verstamp() const;
  // Marks the model changed; the next regeneration rebuilds it.
  void Touch();
  bool NeedsRegeneration() const { return dirty_; }

  // Regenerates: components first (an assembly's), then the relations, then
  // the feature steps in order. PRO_TK_GENERAL_ERROR when a step fails (the
  // model keeps the geometry it had). A scripted status, when one is left,
  // is taken first: 0 and PRO_TK_UNATTACHED_FEATS regenerate and answer it,
  // anything else answers without regenerating.
  ProError Regenerate(int flags = PRO_REGEN_NO_FLAGS);
  void ScriptRegeneration(std::vector<ProError> statuses);
  // The flags of every regeneration asked for, in order.
  const std::vector<int>& RegenerationFlags() const { return regenerationFlags_; }

  GeomModel& Geometry();
  const GeomModel& Geometry() const;

  // The model a component feature of this assembly places, when it is in
  // session.
  Model* ComponentModel(const Feature& component) const;

 private:
  ProError Rebuild();
  // Rebuilds the components that changed, at every depth: a part changed
  // deep in a sub-assembly is rebuilt although the sub-assembly did not.
  ProError RebuildComponents();

  std::u16string name_;
  int type_;
  int nextId_ = 1;
  int id_;
  int nextDimensionId_ = 0;
  ModelFile file_;
  std::vector<std::unique_ptr<Feature>> features_;
  std::unordered_map<int, Feature*> featureById_;
  ParameterList parameters_;
  std::deque<Dimension> dimensions_;
  std::unordered_map<int, Dimension*> dimensionById_;
  // NameKey of each symbol -> the first dimension with it.
  std::unordered_map<std::u16string, Dimension*> dimensionBySymbol_;
  std::deque<Layer> layers_;
  std::deque<Material> materials_;
  std::optional<std::u16string> currentMaterial_;
  std::optional<UnitSystem> units_;
  std::optional<MassPropertyCache> massProperties_;
  std::vector<std::pair<int, std::u16string>> itemNames_;
  std::set<std::pair<int, int>> hidden_;
  std::set<int> inactive_;
  bool hasFamilyTable_ = false;
  Model* generic_ = nullptr;
  bool variant_ = false;
  bool dirty_ = true;
  int revision_ = 0;
  std::vector<int> regenerationFlags_;
  std::deque<ProError> script_;
  std::unique_ptr<GeomModel> geometry_;
};

// The live model of the session a handle names, or null.
Model* ModelOf(ProMdl mdl);

}  // namespace sim
