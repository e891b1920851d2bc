// Whole sessions on assemblies, as the session tool runs them: STEP
// assemblies against OpenCASCADE's own reading of the same file (each
// instance's composed location and its product's volume), and the built-in
// sample assembly with its placeholder, its missing component and its own
// bodies.
// First: its Handle() member is also the name of an OpenCASCADE macro.
#include "sim/creo/Model.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <gp_Trsf.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../platform/TempFolder.h"
#include "PartSession.h"
#include "model/ComponentQueue.h"
#include "platform/TextConversion.h"
#include "sim/creo/Session.h"
#include "sim/host/MessageTexts.h"
#include "tests/common/StepTranslators.h"
#include "tools/session/SessionRun.h"

namespace {

using nlohmann::json;

class Quiet : public session::SessionObserver {
 public:
  void OnProgress(unsigned int, unsigned int, const std::u16string&) override {}
  void OnWarning(const std::u16string& text) override { warnings.push_back(platform::ToUtf8(text)); }
  void OnError(const std::u16string&) override {}
  std::vector<std::string> warnings;
};

// One component instance of the file as OpenCASCADE reads it, with the
// name its host part must carry.
struct Instance {
  std::string key;
  gp_Trsf location;  // composed from the root down
  double volume = 0;
  std::string model;  // the session's model of the instance
};

// Walks OpenCASCADE's assembly tree and the session's model tree side by
// side: the i-th component of a product is the i-th component feature of
// its model, so the ids of a path come from the session and the placement
// from OpenCASCADE.
class InstanceWalk {
 public:
  explicit InstanceWalk(const std::string& file) {
    InitStepTranslators();
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc_);
    STEPCAFControl_Reader reader;
    reader.SetNameMode(true);
    EXPECT_EQ(reader.ReadFile(file.c_str()), IFSelect_RetDone);
    EXPECT_TRUE(reader.Transfer(doc_));
    shapes_ = XCAFDoc_DocumentTool::ShapeTool(doc_->Main());
  }
  ~InstanceWalk() { XCAFApp_Application::GetApplication()->Close(doc_); }

  std::vector<Instance> Instances(sim::Model& root) {
    TDF_LabelSequence roots;
    shapes_->GetFreeShapes(roots);
    EXPECT_EQ(roots.Length(), 1);
    std::vector<Instance> found;
    Walk(roots(1), root, gp_Trsf(), {}, found);
    return found;
  }

  // The largest extent of the file's shapes, the scale of its numbers.
  double Size() const {
    TDF_LabelSequence roots;
    shapes_->GetFreeShapes(roots);
    GProp_GProps props;
    BRepGProp::VolumeProperties(shapes_->GetShape(roots(1)), props);
    return std::cbrt(std::abs(props.Mass())) + 1;
  }

 private:
  void Walk(const TDF_Label& label, sim::Model& model, const gp_Trsf& above, std::vector<int> ids,
            std::vector<Instance>& found) {
    TDF_LabelSequence components;
    shapes_->GetComponents(label, components);
    std::vector<const sim::Feature*> features;
    for (const auto& f : model.Features())
      if (f->IsComponent()) features.push_back(f.get());
    ASSERT_EQ(features.size(), static_cast<std::size_t>(components.Length())) << platform::ToUtf8(model.Name());
    for (int i = 1; i <= components.Length(); ++i) {
      TDF_Label referred;
      ASSERT_TRUE(shapes_->GetReferredShape(components(i), referred));
      const sim::Feature& feature = *features[i - 1];
      sim::Model& child = *model.ComponentModel(feature);
      std::vector<int> path = ids;
      path.push_back(feature.id);
      const gp_Trsf location = above * shapes_->GetLocation(components(i)).Transformation();
      if (child.Type() == PRO_MDL_ASSEMBLY) {
        Walk(referred, child, location, path, found);
        continue;
      }
      GProp_GProps props;
      BRepGProp::VolumeProperties(shapes_->GetShape(referred), props);
      found.push_back({platform::ToUtf8(ComponentKey(MakeComponentEntry(child.Name(), path))), location,
                       props.Mass(), platform::ToUtf8(child.Name())});
    }
  }

  Handle(TDocStd_Document) doc_;
  Handle(XCAFDoc_ShapeTool) shapes_;
};

class AssemblySessionTest : public ::testing::Test {
 protected:
  // A session on the model with the settings; the host's saved output.
  json Run(const std::string& model, std::vector<std::string> settings) {
    std::vector<std::string> arguments{"--model", model, "--output", (folder_ / "session.json").string()};
    for (const std::string& setting : settings) {
      arguments.push_back("--set");
      arguments.push_back(setting);
    }
    const session::ParsedOptions parsed = session::ParseArguments(arguments);
    EXPECT_TRUE(parsed.options) << parsed.error;
    view_ = Quiet();
    const session::SessionResult result = session::RunSession(*parsed.options, view_);
    EXPECT_TRUE(result.error.empty()) << result.error;
    EXPECT_EQ(result.hr, S_OK);
    return json::parse(result.json.empty() ? "{}" : result.json);
  }

  // Every host part of the saved model, by name, and the geometry parts in
  // the order made.
  static void Collect(const json& part, std::map<std::string, json>& byName, std::vector<json>& geometry) {
    byName[part.value("name", "")] = part;
    const std::string made = part.value("made", "");
    if (made == "AttachGeometry" || made == "AttachSharedGeometry") geometry.push_back(part);
    for (const json& child : part.value("children", json::array())) Collect(child, byName, geometry);
  }

  TempFolder temp_;
  const std::filesystem::path& folder_ = temp_.Path();
  Quiet view_;
};

sim::Model& ShownModel() {
  sim::Model* model = nullptr;
  sim::Session::Get().WindowModel(sim::Session::Get().CurrentWindow(), &model);
  return *model;
}

// One host part per instance, placed as OpenCASCADE composes its location,
// with its product's volume; with sharing on, the first instance of each
// model is read and every further one shares its geometry.
TEST_F(AssemblySessionTest, StepAssembliesArePlacedAsOpenCascadeComposesThem) {
  for (const char* file : {"assembly.step", "assembly-nested.step"}) {
    for (const bool share : {true, false}) {
      SCOPED_TRACE(std::string(file) + (share ? ", shared" : ""));
      const json saved = Run(DataFile(file), {share ? "ShareInstanceGeometry=1" : "ShareInstanceGeometry=0"});
      ASSERT_TRUE(saved.contains("parts"));
      InstanceWalk walk(DataFile(file));
      const std::vector<Instance> instances = walk.Instances(ShownModel());
      ASSERT_GE(instances.size(), 4u);
      const double tolerance = 1e-9 * walk.Size();
      std::map<std::string, json> byName;
      std::vector<json> geometry;
      for (const json& part : saved["parts"]) Collect(part, byName, geometry);
      EXPECT_EQ(geometry.size(), instances.size()) << "one host part per instance, no more";

      std::map<std::string, int> firstOfModel;
      for (const Instance& instance : instances) {
        ASSERT_TRUE(byName.count(instance.key)) << instance.key;
        const json& part = byName[instance.key];
        const auto& t = part["transform"];
        ASSERT_EQ(t.size(), 16u);
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(t[4 * i + j].get<double>(), instance.location.Value(i + 1, j + 1), tolerance)
                << instance.key << " row " << i << ", column " << j;
        for (int j = 0; j < 4; ++j) EXPECT_EQ(t[12 + j].get<double>(), j == 3 ? 1.0 : 0.0) << instance.key;
        EXPECT_NEAR(part["volume"].get<double>(), instance.volume, 1e-9 * std::abs(instance.volume)) << instance.key;

        const bool first = firstOfModel.emplace(instance.model, part["id"].get<int>()).second;
        if (share && !first) {
          EXPECT_EQ(part["made"], "AttachSharedGeometry") << instance.key;
          EXPECT_EQ(part["sharedGeometryOf"], firstOfModel[instance.model]) << instance.key;
        } else {
          EXPECT_EQ(part["made"], "AttachGeometry") << instance.key;
          EXPECT_FALSE(part["bodies"].empty()) << instance.key;
        }
      }
    }
  }
}

// A STEP product's name the CAD program can't take is made legal and
// unique, and named axis placements reach the host as coordinate systems,
// a component's in the root's coordinates.
TEST_F(AssemblySessionTest, AStepAssemblysNamesAndCoordinateSystemsReachTheHost) {
  const json saved = Run(DataFile("assembly-nested.step"), {"TransferCoordinateSystems=1"});
  std::map<std::string, json> byName;
  std::vector<json> geometry;
  Collect(saved["parts"][0], byName, geometry);
  sim::Model& top = ShownModel();
  const int bracket = top.FindFeature(u"MOUNTING_BRACKET_FOR_THE_LEFT_S")->id;
  const int spacer = top.FindFeature(u"SPACER_2")->id;
  EXPECT_TRUE(byName.count(platform::ToUtf8(
      ComponentKey(MakeComponentEntry(u"MOUNTING_BRACKET_FOR_THE_LEFT_S", {bracket})))));
  EXPECT_TRUE(byName.count(platform::ToUtf8(ComponentKey(MakeComponentEntry(u"SPACER_2", {spacer})))));

  std::map<std::string, std::vector<double>> csys;
  for (const json& item : saved["parts"][0]["items"]) csys[item["name"]] = item["value"].get<std::vector<double>>();
  const int block = top.FindFeature(u"BLOCK")->id;
  const std::string blockName = "CoordinateSystem:" + platform::ToUtf8(MakeComponentEntry(u"BLOCK", {block})) + "[CS_BLOCK]";
  // Origin, x axis, z axis. TOP's own; BLOCK's moved by (0, 0, -10).
  const std::map<std::string, std::vector<double>> expected{
      {"CoordinateSystem:TOP[CS_TOP]", {5, 6, 7, 0, 1, 0, 0, 0, 1}},
      {blockName, {10, 0, -6, 0, 1, 0, 1, 0, 0}}};
  for (const auto& [name, values] : expected) {
    ASSERT_TRUE(csys.count(name)) << name;
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_NEAR(csys[name][i], values[i], 1e-9) << name << " " << i;
  }
}

// The sample: both brackets (the second turned a quarter and moved), the
// pins in their sub-assembly, the placeholder as the geometry mode has it,
// the missing component warned about in the count and the transfer, and
// with geometry the assembly's own quilt in a part of its own; its
// coordinate system once.
TEST_F(AssemblySessionTest, TheSampleAssemblyInTheModesWithAndWithoutGeometry) {
  for (const int mode : {0, 3}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const json saved = Run("sample:assembly", {"GeometryMode=" + std::to_string(mode), "TransferSurfaceBodies=1",
                                               "MixedBodyChoice=5", "TransferCoordinateSystems=1"});
    std::map<std::string, json> byName;
    std::vector<json> geometry;
    Collect(saved["parts"][0], byName, geometry);
    sim::Model& top = ShownModel();
    const auto key = [&](const char16_t* feature, const char16_t* model, std::vector<int> above = {}) {
      above.push_back(top.FindFeature(feature)->id);
      return platform::ToUtf8(ComponentKey(MakeComponentEntry(model, above)));
    };
    const int sub = top.FindFeature(u"subassembly")->id;
    sim::Model& pins = *top.ComponentModel(*top.FindFeature(u"subassembly"));
    const auto pinKey = [&](const char16_t* feature) {
      return platform::ToUtf8(ComponentKey(MakeComponentEntry(u"pin", {sub, pins.FindFeature(feature)->id})));
    };
    const std::map<std::string, std::vector<double>> placed{
        {key(u"BRACKET_1", u"bracket"), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {key(u"BRACKET_2", u"bracket"), {0, -1, 0, 200, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {pinKey(u"PIN_A"), {1, 0, 0, 10, 0, 1, 0, 0, 0, 0, 1, 50, 0, 0, 0, 1}},
        {pinKey(u"PIN_B"), {1, 0, 0, 30, 0, 1, 0, 0, 0, 0, 1, 50, 0, 0, 0, 1}},
    };
    for (const auto& [name, transform] : placed) {
      ASSERT_TRUE(byName.count(name)) << name;
      for (int i = 0; i < 16; ++i) EXPECT_NEAR(byName[name]["transform"][i].get<double>(), transform[i], 1e-9) << name;
    }
    EXPECT_EQ(byName.count("@#$%=PEPIPlaceholder"), mode == 3 ? 1u : 0u);
    EXPECT_EQ(geometry.size(), placed.size() + (mode == 0 ? 1 : 2))
        << "the components and the assembly's own part, in mode 3 the placeholder's and the sub-assembly's instead";

    const std::string skipped = "fastener: " + platform::ToUtf8(*simhost::MessageText(u"PI_WARN_SKIP_PART"));
    EXPECT_EQ(view_.warnings, (std::vector<std::string>{skipped, skipped}));

    // The assembly's own bodies need geometry to be read.
    ASSERT_EQ(byName.count("assembly"), mode == 0 ? 1u : 0u);
    if (mode == 0) {
      const json& own = byName["assembly"];
      EXPECT_EQ(own["made"], "AttachGeometry");
      ASSERT_EQ(own["bodies"].size(), 1u);
      EXPECT_EQ(own["bodies"][0]["kind"], 16) << "the quilt GUARD as a sheet body";
    }
    int csys = 0;
    for (const json& item : saved["parts"][0]["items"]) csys += item["name"] == "CoordinateSystem:assembly[ASM_CSYS]";
    EXPECT_EQ(csys, 1);
  }
}

// The tool's summary lists the host part tree below its totals: each part
// with how the host made it, and its bodies and faces or the part whose
// geometry it shares.
TEST_F(AssemblySessionTest, TheSummaryShowsTheHostPartTree) {
  std::vector<std::string> arguments{"--model", DataFile("assembly.step"), "--output",
                                     (folder_ / "session.json").string(), "--set", "ShareInstanceGeometry=1"};
  const session::SessionResult result = session::RunSession(*session::ParseArguments(arguments).options, view_);
  ASSERT_EQ(result.hr, S_OK);
  ASSERT_TRUE(result.summary);
  sim::Model& top = ShownModel();
  const auto key = [&](std::vector<int> ids, const char16_t* model) {
    return platform::ToUtf8(ComponentKey(MakeComponentEntry(model, ids)));
  };
  const std::vector<int> plates = {top.Features()[0]->id, top.Features()[1]->id};
  const int sub = top.Features()[2]->id;
  const int pin = top.ComponentModel(*top.Features()[2])->Features()[0]->id;
  const std::string expected = "  #1 " + platform::ToUtf8(top.Name()) + ".asm" +
                               "  CreatePart\n"
                               "    #2 " + key({plates[0]}, u"PLATE") + "  AttachGeometry, 1 body, 6 faces\n"
                               "    #3 " + key({plates[1]}, u"PLATE") + "  AttachSharedGeometry, shares the geometry of #2\n"
                               "    #4 SUB[" + std::to_string(sub) + "]  CreateChildPart\n"
                               "      #5 " + key({sub, pin}, u"PIN") + "  AttachGeometry, 1 body, 4 faces\n"
                               "    #6 " + key({top.Features()[3]->id}, u"MULTI") + "  AttachGeometry, 1 body, 12 faces\n";
  std::string tree = session::FormatPartTree(*result.summary);
  // The assembly's host part is named by the document: its path is the test's.
  tree.replace(tree.find("#1 ") + 3, tree.find("  CreatePart") - tree.find("#1 ") - 3,
               platform::ToUtf8(top.Name()) + ".asm");
  EXPECT_EQ(tree, expected);
}

}  // namespace
