#include "sim/creo/ModelImporter.h"

#include <unordered_map>
#include <vector>

#include "creo/Materials.h"
#include "platform/PathMapping.h"
#include "platform/TextConversion.h"
#include "sim/creo/ImportedFeatureStep.h"
#include "sim/creo/ModelBuilder.h"
#include "sim/creo/ModelName.h"
#include "sim/creo/ModelPath.h"
#include "sim/creo/Session.h"
#include "sim/creo/SessionStepRules.h"
#include "sim/creo/Text.h"
#include "sim/step/StepDocument.h"
#include "sim/step/parent/ReadStepFile.h"

namespace sim {
namespace {

using simstep::StepComponent;
using simstep::StepDocument;
using simstep::StepFeature;
using simstep::StepProduct;
using simstep::StepTransform;
using Kind = StepFeature::Kind;

int FeatureTypeFor(Kind kind) {
  switch (kind) {
    case Kind::kQuilt:
      return kFeatureSurface;
    case Kind::kCurve:
      return kFeatureDatumCurve;
    case Kind::kCsys:
      return kFeatureCsys;
    case Kind::kSolid:
      break;
  }
  return kFeatureProtrusion;
}

std::u16string FeatureNameFor(const StepFeature& feature, int index) {
  if (!feature.name.empty()) return feature.name;
  const char16_t* stem = feature.kind == Kind::kQuilt   ? u"QUILT"
                         : feature.kind == Kind::kCurve ? u"CURVE"
                         : feature.kind == Kind::kCsys  ? u"CSYS"
                                                        : u"BODY";
  return std::u16string(stem).append(platform::ToUtf16(std::to_string(index + 1)));
}

// The reader gives a material's density in grams per cubic centimetre,
// whatever the file's length unit.
constexpr const char16_t* kDensityUnit = u"g/cm^3";

class Importer {
 public:
  Importer(const StepDocument& document, std::u16string_view path)
      : document_(document),
        folder_(ModelPath::Parse(path).folder),
        fileName_(ModelPath::Parse(path).name),
        models_(document.products.size()) {}

  // The model of a product, each after the models of its components (an
  // assembly finds them in session), by a walk with a stack of its own. The
  // reader hands over no product that contains itself.
  Model& Make(int root) {
    struct Pending {
      int product;
      std::size_t next;  // its next component to make
    };
    std::vector<Pending> path;
    if (!models_[root]) path.push_back({root, 0});
    while (!path.empty()) {
      Pending& pending = path.back();
      const std::vector<StepComponent>& components = document_.products[pending.product].components;
      if (pending.next == components.size()) {
        models_[pending.product] = &Build(pending.product);
        path.pop_back();
        continue;
      }
      const int child = components[pending.next++].product;
      if (!models_[child]) path.push_back({child, 0});
    }
    return *models_[root];
  }

 private:
  Model& Build(int index) {
    const StepProduct& product = document_.products[index];
    const int type = product.assembly ? PRO_MDL_ASSEMBLY : PRO_MDL_PART;
    ModelBuilder builder(ModelNameFor(product.name, type), type);
    builder.Units(UnitSystem::ForLengthUnit(document_.lengthUnit)).File(ModelFile{folder_, u"", u"", 0, 0});
    Layers layers;
    for (std::size_t i = 0; i < product.features.size(); ++i) {
      const StepFeature& feature = product.features[i];
      const std::u16string name = FeatureNameFor(feature, static_cast<int>(i));
      builder.Feature(name, FeatureTypeFor(feature.kind), ImportedFeatureStep(feature));
      for (const auto& layer : feature.layers) layers.Of(layer).push_back(LayerRef::Feature(name));
    }
    for (const auto& layer : product.layers) layers.Of(layer).push_back(LayerRef::Self());
    for (auto& [name, items] : layers.inOrder) builder.Layer(name, PRO_LAYER_DISPLAY_SHOWN, std::move(items));
    for (const StepComponent& c : product.components) {
      const Model& child = *models_[c.product];
      builder.Component(child.Name(), child.Type(), FromMatrix(c.transform));
    }
    if (!product.material.empty()) {
      Material material;
      material.name = product.material;
      if (product.density > 0)
        material.properties[PRO_MATPROP_MASS_DENSITY] = {product.density, kDensityUnit};
      builder.Material(std::move(material));
    }
    return builder.Build();
  }

  // A product's name as a model name: legal, and free in the session, so that
  // two products of one name stay two models.
  std::u16string ModelNameFor(const std::u16string& productName, int type) const {
    return UniqueModelName(LegalModelName(productName, fileName_), [type](std::u16string_view name) {
      return Session::Get().FindModel(name, type) != nullptr;
    });
  }

  // A product's layers in the order the file first names them, each found
  // by its name without a walk of the others: a file may put each of many
  // bodies on a layer of its own.
  struct Layers {
    std::vector<LayerRef>& Of(const std::u16string& name) {
      const auto [found, added] = indexOf.emplace(name, inOrder.size());
      if (added) inOrder.emplace_back(name, std::vector<LayerRef>{});
      return inOrder[found->second].second;
    }

    std::vector<std::pair<std::u16string, std::vector<LayerRef>>> inOrder;
    std::unordered_map<std::u16string, std::size_t> indexOf;
  };

  static Placement FromMatrix(const StepTransform& m) {
    Placement p;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) p(r, c) = m[r][c];
    return p;
  }

  const StepDocument& document_;
  std::u16string folder_;
  std::u16string fileName_;
  std::vector<Model*> models_;
};

}  // namespace

Model& ImportStepFile(std::u16string_view path) {
  // The module names files by Windows-shaped paths; the reader wants the disk.
  StepDocument document;
  {
    ScopeTime reading(Session::Get().Times().stepRead);
    document = simstep::ReadStepFile(platform::ToPosixPath(path), SessionStepRules(),
                            [](const std::string& notice) { Session::Get().ReadNotice(notice); });
  }
  Session::Get().AddImportWarnings(document.warnings);
  return Importer(document, path).Make(document.root);
}

}  // namespace sim
