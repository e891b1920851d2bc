// STEP files open as models of the session, and the sample assembly.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "SessionFixture.h"
#include "platform/PathMapping.h"
#include "platform/TextConversion.h"
#include "tests/common/StepText.h"
#include "tests/common/UniqueTempFolder.h"

namespace {

std::u16string DataFile(const char* name) {
  return platform::ToWindowsPath(std::string(std::getenv("QX_TEST_DATA")) + "/" + name);
}

// Adds each feature's IsComponent() as 0 or 1, so cuts, datums and other non-component features of
// the assembly add nothing to the count.
int ComponentCount(sim::Model& assembly) {
  int count = 0;
  for (const auto& f : assembly.Features()) count += f->IsComponent();
  return count;
}

TEST_F(SessionTest, AStepAssemblyOpensAsModelsWithItsTreeAndUnits) {
  ProMdl mdl = nullptr;
  ASSERT_EQ(ProMdlLoad(DataFile("assembly.step").c_str(), PRO_MDL_ANY, false, &mdl), PRO_TK_NO_ERROR);
  sim::Model& top = *sim::ModelOf(mdl);
  EXPECT_EQ(top.Name(), u"ASM");
  EXPECT_EQ(top.Type(), PRO_MDL_ASSEMBLY);
  // Four component features in the top assembly. Two of them are placements of the same plate,
  // checked below.
  EXPECT_EQ(ComponentCount(top), 4);
  sim::Model* plate = session().FindModel(u"PLATE", PRO_MDL_PART);
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->Units()->lengthUnit, u"mm");
  // Counts the components whose model is the very PLATE object found in session. A count of 2
  // shows that both placements resolve to one shared model and not to two copies.
  int plates = 0;
  for (const auto& f : top.Features()) plates += f->IsComponent() && top.ComponentModel(*f) == plate;
  EXPECT_EQ(plates, 2) << "one part placed twice";

  // The turned plate: its origin moved by 30 in x.
  const int ids[] = {top.Features()[1]->id};
  // A component path of one step, from the top assembly to its second feature, which is read here
  // as the turned plate.
  ProAsmcomppath path;
  ProMatrix m;
  ASSERT_EQ(ProAsmcomppathInit(top.Handle(), ids, 1, &path), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProAsmcomppathTrfGet(&path, true, m), PRO_TK_NO_ERROR);
  // m[3][0] is the x of the translation row. m[0][1] = 1 means the first axis is carried onto y, a
  // quarter turn of the plate.
  EXPECT_NEAR(m[3][0], 30, 1e-12);
  EXPECT_NEAR(m[0][1], 1, 1e-12);

  // A second load of the same file returns the handle already in session, even with the type given
  // exactly.
  ProMdl again = nullptr;
  ASSERT_EQ(ProMdlLoad(DataFile("assembly.step").c_str(), PRO_MDL_ASSEMBLY, false, &again), PRO_TK_NO_ERROR);
  EXPECT_EQ(again, mdl) << "opened again, the models in session are taken";
  // The file's top product is an assembly, so asking for a part gives not-found. The load does not
  // fall back to the plate inside it.
  EXPECT_EQ(ProMdlLoad(DataFile("assembly.step").c_str(), PRO_MDL_PART, false, &again), PRO_TK_E_NOT_FOUND);
  EXPECT_EQ(ProMdlLoad(DataFile("no-such-file.step").c_str(), PRO_MDL_ANY, false, &again), PRO_TK_E_NOT_FOUND);
}

TEST_F(SessionTest, AStepPartKeepsItsLayersMaterialAndUnit) {
  ProMdl mdl = nullptr;
  ASSERT_EQ(ProMdlLoad(DataFile("part-two-bodies-inch.step").c_str(), PRO_MDL_ANY, false, &mdl), PRO_TK_NO_ERROR);
  sim::Model& part = *sim::ModelOf(mdl);
  EXPECT_EQ(part.Name(), u"TWOBODY");
  // A file in inches takes the session's named inch-pound-second unit system and not a bare length
  // unit.
  EXPECT_EQ(part.Units()->name, u"Inch lbm Second (Pro/E Default)");
  EXPECT_EQ(part.Features().size(), 5u);
  sim::Layer* body = part.FindLayer(u"L_BODY");
  ASSERT_NE(body, nullptr);
  // L_BODY holds exactly one item: the part's first feature, which is the body the layer was
  // assigned to.
  ASSERT_EQ(body->items.size(), 1u);
  EXPECT_EQ(body->items[0].type, PRO_ITEM_FEATURE);
  EXPECT_EQ(body->items[0].id, part.Features()[0]->id);
  ProName material;
  ASSERT_EQ(ProPartMaterialNameGet(mdl, material), PRO_TK_NO_ERROR);
  EXPECT_EQ(std::u16string(material), u"STEEL");
  // The density is read from the material the file gives the part.
  EXPECT_DOUBLE_EQ(part.Density(), 7.85);
}

// Product names a model can't take (too long, shared by two products, none
// at all) become legal, unique model names that the TOOLKIT hands out; the
// file's named axis placements become coordinate systems.
TEST_F(SessionTest, StepProductsBecomeLegalUniqueModelsWithTheirCoordinateSystems) {
  ProMdl mdl = nullptr;
  ASSERT_EQ(ProMdlLoad(DataFile("assembly-nested.step").c_str(), PRO_MDL_ANY, false, &mdl), PRO_TK_NO_ERROR);
  // Each nested assembly product becomes an assembly model under its own product name.
  for (const char16_t* name : {u"TOP", u"MID", u"LEAF"})
    EXPECT_NE(session().FindModel(name, PRO_MDL_ASSEMBLY), nullptr) << platform::ToUtf8(name);
  // Two products both named SPACER become SPACER and SPACER_2, the first free suffix as
  // UniqueModelName hands it out.
  for (const char16_t* name : {u"ROD", u"BLOCK", u"SPACER", u"SPACER_2"})
    EXPECT_NE(session().FindModel(name, PRO_MDL_PART), nullptr) << platform::ToUtf8(name);
  // A product name longer than a model name may be is cut to its first 31 units.
  sim::Model* bracket = session().FindModel(u"MOUNTING_BRACKET_FOR_THE_LEFT_S", PRO_MDL_PART);
  ASSERT_NE(bracket, nullptr);
  ProName name;
  // The shortened model answers the TOOLKIT's name query like any other.
  ASSERT_EQ(ProMdlNameGet(bracket->Handle(), name), PRO_TK_NO_ERROR);
  ProMassProperty box, ring;
  ASSERT_EQ(ProSolidMassPropertyGet(session().FindModel(u"SPACER", PRO_MDL_PART)->Handle(), nullptr, &box),
            PRO_TK_NO_ERROR);
  ASSERT_EQ(ProSolidMassPropertyGet(session().FindModel(u"SPACER_2", PRO_MDL_PART)->Handle(), nullptr, &ring),
            PRO_TK_NO_ERROR);
  // The expected sum is a 2 by 2 by 1 box (4) and a cylinder of radius 2 and height 1 (π·4, about
  // 12.566), about 16.566 in all. Summing the two volumes leaves open which shape got which name,
  // and checks only that the two differently shaped products became two models.
  EXPECT_NEAR(box.volume + ring.volume, 2 * 2 * 1 + M_PI * 2 * 2 * 1, 1e-6) << "two shapes, two models";

  sim::Model& block = *session().FindModel(u"BLOCK", PRO_MDL_PART);
  // The named axis placement CS_BLOCK became a coordinate system feature, and it sits on the
  // DATUMS layer.
  const sim::Feature* csys = block.FindFeature(u"CS_BLOCK");
  ASSERT_NE(csys, nullptr);
  EXPECT_EQ(csys->type, sim::kFeatureCsys);
  const sim::Layer* datums = block.FindLayer(u"DATUMS");
  ASSERT_NE(datums, nullptr);
  ASSERT_EQ(datums->items.size(), 1u);
  EXPECT_EQ(datums->items[0].id, csys->id);
  // The top assembly keeps its own axis placement as well.
  ASSERT_NE(sim::ModelOf(mdl)->FindFeature(u"CS_TOP"), nullptr);
}

// Bodies on layers: each layer once, in the order the bodies first name it,
// holding its bodies' features in their order.
TEST_F(SessionTest, AStepPartsLayersHoldTheirBodiesInOrder) {
  StepText step;
  std::vector<int> solids;
  // Four unit cubes at x = 0, 3, 6 and 9, spaced so that they neither touch nor overlap and stay
  // four separate bodies.
  for (int i = 0; i < 4; ++i)
    solids.push_back(step.Solid("", step.Shell(true, step.CubeFaces({3.0 * i, 0, 0}, 1, nullptr))));
  // Writes one PRESENTATION_LAYER_ASSIGNMENT entity with an empty description, listing the given
  // solids.
  const auto layer = [&](const std::string& name, const std::vector<int>& items) {
    step.Add("PRESENTATION_LAYER_ASSIGNMENT('" + name + "',''," + StepText::List(items) + ")");
  };
  // The assignments are written in the order SHARED, FOURTH, SECOND. The expected order is SHARED,
  // SECOND, FOURTH, because body 0 first names SHARED, body 1 first names SECOND and only body 3
  // names FOURTH. So layer order follows the bodies and not the file.
  layer("SHARED", {solids[0], solids[2]});
  layer("FOURTH", {solids[3]});
  layer("SECOND", {solids[1], solids[3]});
  const std::filesystem::path folder = MakeUniqueTempFolder("qx-import-");
  const std::filesystem::path file = folder / "layered.step";
  step.Write(file.string(), "LAYERED", "ADVANCED_BREP_SHAPE_REPRESENTATION", solids);
  ProMdl mdl = nullptr;
  const ProError loaded = ProMdlLoad(platform::ToWindowsPath(file.string()).c_str(), PRO_MDL_ANY, false, &mdl);
  // The folder is removed before the load's status is asserted, so a failed ASSERT cannot leave it
  // behind. The model is read afterwards, so it must not need the file once loaded.
  std::filesystem::remove_all(folder);
  ASSERT_EQ(loaded, PRO_TK_NO_ERROR);
  sim::Model& part = *sim::ModelOf(mdl);
  ASSERT_EQ(part.Features().size(), 4u);
  std::vector<std::pair<std::u16string, std::vector<int>>> layers;
  for (const sim::Layer& l : part.Layers()) {
    layers.emplace_back(l.name, std::vector<int>{});
    for (const ProLayerItem& item : l.items) {
      EXPECT_EQ(item.type, PRO_ITEM_FEATURE);
      layers.back().second.push_back(item.id);
    }
  }
  // Maps a feature index to its id. The features are expected in body order, one per solid.
  const auto id = [&](int feature) { return part.Features()[feature]->id; };
  const std::vector<std::pair<std::u16string, std::vector<int>>> expected = {
      {u"SHARED", {id(0), id(2)}}, {u"SECOND", {id(1), id(3)}}, {u"FOURTH", {id(3)}}};
  EXPECT_EQ(layers, expected);
}

TEST_F(SessionTest, AProductWithoutANameIsNamedAfterItsFile) {
  std::ifstream in(std::string(std::getenv("QX_TEST_DATA")) + "/part-two-bodies-inch.step");
  std::stringstream text;
  text << in.rdbuf();
  std::string step = text.str();
  // The product's name and id are both replaced by empty strings, so the import must fall back to
  // the file name.
  const std::string named = "PRODUCT('TWOBODY','TWOBODY'";
  ASSERT_NE(step.find(named), std::string::npos);
  step.replace(step.find(named), named.size(), "PRODUCT('',''");
  const std::filesystem::path folder = MakeUniqueTempFolder("qx-import-");
  // The file name has spaces. The expected name qx_unnamed_part drops the extension and turns each
  // space into "_", as LegalModelName does with its fallback.
  const std::filesystem::path file = folder / "qx unnamed part.step";
  // The temporary stream is closed at the end of this statement, so the text is written before
  // ProMdlLoad reads it.
  std::ofstream(file) << step;
  ProMdl mdl = nullptr;
  const ProError loaded = ProMdlLoad(platform::ToWindowsPath(file.string()).c_str(), PRO_MDL_ANY, false, &mdl);
  std::filesystem::remove_all(folder);
  ASSERT_EQ(loaded, PRO_TK_NO_ERROR);
  EXPECT_EQ(sim::ModelOf(mdl)->Name(), u"qx_unnamed_part");
}

TEST_F(SessionTest, TheSampleAssemblyUsesTheBracketTwiceASubassemblyAPlaceholderAndACut) {
  ProMdl mdl = nullptr;
  // Retrieved by name from what the session fixture stores, not from a STEP file.
  ASSERT_EQ(ProMdlRetrieve(u"assembly", PRO_MDL_ASSEMBLY, &mdl), PRO_TK_NO_ERROR);
  sim::Model& assembly = *sim::ModelOf(mdl);
  sim::Model* bracket = session().FindModel(u"bracket", PRO_MDL_PART);
  ASSERT_NE(bracket, nullptr);
  EXPECT_EQ(assembly.ComponentModel(*assembly.FindFeature(u"BRACKET_1")), bracket);
  EXPECT_EQ(assembly.ComponentModel(*assembly.FindFeature(u"BRACKET_2")), bracket);
  EXPECT_EQ(ComponentCount(assembly), 5);
  EXPECT_TRUE(session().FindModel(u"placeholder", PRO_MDL_PART)->Features().empty());
  // A component whose model is not in session gives no model instead of failing.
  EXPECT_EQ(assembly.ComponentModel(*assembly.FindFeature(u"fastener")), nullptr) << "not in session";
  EXPECT_EQ(assembly.FindFeature(u"GUARD")->type, sim::kFeatureSurface);

  // The assembly-level cut as a feature handle, the form the intersection query takes.
  ProFeature cut{PRO_ITEM_FEATURE, assembly.FindFeature(u"ASM_CUT")->id, mdl};
  ProFeatintersection* intersections = nullptr;
  ASSERT_EQ(ProFeatureAsmintersectionsCollect(&cut, &intersections), PRO_TK_NO_ERROR);
  int count = 0;
  ASSERT_EQ(ProArraySizeGet(intersections, &count), PRO_TK_NO_ERROR);
  // The cut meets two components.
  ASSERT_EQ(count, 2);
  ProAsmcomppath path;
  int flag = 0;
  ProMdl pin = nullptr;
  // The path of the second intersection leads to the pin part.
  ASSERT_EQ(ProFeatintersectionDataGet(intersections[1], &path, &flag), PRO_TK_NO_ERROR);
  ASSERT_EQ(ProAsmcomppathMdlGet(&path, &pin), PRO_TK_NO_ERROR);
  EXPECT_EQ(pin, session().FindModel(u"pin", PRO_MDL_PART)->Handle());
  // The collected array is the caller's to free.
  EXPECT_EQ(ProFeatintersectionProarrayFree(intersections), PRO_TK_NO_ERROR);
}

}  // namespace
