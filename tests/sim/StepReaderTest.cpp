// STEP files open as the session's parts and assemblies: products, the
// file's length unit, layers and material, and a part's geometry equal to
// what OpenCASCADE reads from the file.
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Compound.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Reader.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "creo/Handles.h"
#include "sim/creo/GeomBuild.h"
#include "sim/creo/GeomError.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/GeomModelState.h"
#include "sim/creo/GeomPresentation.h"
#include "sim/step/StepReader.h"
#include "tests/common/StepTranslators.h"

namespace sim {
namespace {

std::string DataFile(const char* name) { return std::string(std::getenv("QX_TEST_DATA")) + "/" + name; }

// OpenCASCADE's own reading of the file, in the given unit.
TopoDS_Shape ReadPlain(const std::string& path, const char* unit) {
  InitStepTranslators();
  Interface_Static::SetCVal("xstep.cascade.unit", unit);
  STEPControl_Reader reader;
  EXPECT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
  reader.TransferRoots();
  Interface_Static::SetCVal("xstep.cascade.unit", "MM");
  return reader.OneShape();
}

TEST(StepReader, APartKeepsItsBodiesShellsWiresLayersMaterialAndUnit) {
  const StepDocument doc = ReadStepFile(DataFile("part-two-bodies-inch.step"));
  EXPECT_EQ(doc.lengthUnit, u"in");
  ASSERT_EQ(doc.products.size(), 1u);
  const StepProduct& part = doc.products[doc.root];
  EXPECT_EQ(part.name, u"TWOBODY");
  EXPECT_FALSE(part.assembly);
  EXPECT_EQ(part.material, u"STEEL");
  EXPECT_DOUBLE_EQ(part.density, 7.85);
  ASSERT_EQ(part.features.size(), 5u);
  const int kinds[] = {PRO_ITEM_SURFACE, PRO_ITEM_SURFACE, PRO_ITEM_QUILT, PRO_ITEM_CURVE, PRO_ITEM_CURVE};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(part.features[i].itemType, kinds[i]) << i;
  EXPECT_EQ(part.features[0].layers, std::vector<std::u16string>{u"L_BODY"});
  EXPECT_TRUE(part.features[1].layers.empty());
  EXPECT_EQ(part.features[2].layers, std::vector<std::u16string>{u"L_QUILT"});

  int counter = 0;
  GeomModel model([&] { return ++counter; });
  GeomBuild build;
  for (size_t i = 0; i < part.features.size(); ++i) {
    build.BeginFeature(static_cast<int>(i) + 1);
    part.features[i].step(build, {});
  }
  model.Adopt(std::move(build));
  const GeomModelState& state = model.State();
  ASSERT_EQ(state.shells.size(), 2u) << "two bodies: two disjoint outer shells of one solid geometry";
  EXPECT_TRUE(state.shells[0].outer && state.shells[1].outer);
  ASSERT_EQ(state.quilts.size(), 1u);
  EXPECT_EQ(state.quilts[0]->surfaces.size(), 2u);
  ASSERT_EQ(state.curves.size(), 2u);
  EXPECT_TRUE(state.curves[0]->composite);
  EXPECT_EQ(state.curves[0]->components.size(), 3u);
  EXPECT_FALSE(state.curves[1]->composite);

  // The same counts and volume as OpenCASCADE's reading, in the file's inches.
  const TopoDS_Shape plain = ReadPlain(DataFile("part-two-bodies-inch.step"), "INCH");
  TopoDS_Compound solids;
  BRep_Builder builder;
  builder.MakeCompound(solids);
  for (TopExp_Explorer it(plain, TopAbs_SOLID); it.More(); it.Next()) builder.Add(solids, it.Current());
  const TopoDS_Shape split = SplitClosedFaces(solids);
  TopTools_IndexedMapOfShape faces, edges;
  TopExp::MapShapes(split, TopAbs_FACE, faces);
  TopExp::MapShapes(split, TopAbs_EDGE, edges);
  for (TopExp_Explorer it(plain, TopAbs_SHELL, TopAbs_SOLID); it.More(); it.Next())
    TopExp::MapShapes(SplitClosedFaces(it.Current()), TopAbs_EDGE, edges);
  int realEdges = 0;
  for (int i = 1; i <= edges.Extent(); ++i) realEdges += !BRep_Tool::Degenerated(TopoDS::Edge(edges(i)));
  EXPECT_EQ(static_cast<int>(state.solidSurfaces.size()), faces.Extent());
  EXPECT_EQ(static_cast<int>(state.edges.size()), realEdges) << "the bodies' and the shell's";
  GProp_GProps ours, theirs;
  BRepGProp::VolumeProperties(state.solid, ours);
  BRepGProp::VolumeProperties(solids, theirs);
  EXPECT_NEAR(ours.Mass(), theirs.Mass(), 1e-9 * theirs.Mass());
  EXPECT_NEAR(ours.Mass(), 4 * 3 * 2 + M_PI * 3, 1e-6);
}

TEST(StepReader, AnAssemblyKeepsItsTreeSharedPartsAndPlacements) {
  const StepDocument doc = ReadStepFile(DataFile("assembly.step"));
  EXPECT_EQ(doc.lengthUnit, u"mm");
  const StepProduct& top = doc.products[doc.root];
  EXPECT_EQ(top.name, u"ASM");
  ASSERT_TRUE(top.assembly);
  ASSERT_EQ(top.components.size(), 4u);
  const auto& product = [&](int c) -> const StepProduct& { return doc.products[top.components[c].product]; };
  EXPECT_EQ(product(0).name, u"PLATE");
  EXPECT_EQ(top.components[0].product, top.components[1].product) << "one part, placed twice";
  EXPECT_EQ(product(2).name, u"SUB");
  ASSERT_TRUE(product(2).assembly);
  ASSERT_EQ(product(2).components.size(), 1u);
  EXPECT_EQ(doc.products[product(2).components[0].product].name, u"PIN");
  EXPECT_EQ(product(3).name, u"MULTI");
  EXPECT_FALSE(product(3).assembly) << "its children are unnamed shapes of its own";
  EXPECT_EQ(product(3).features.size(), 2u);

  // The turned plate: its x axis along y, its y axis along -x, moved by 30 in x.
  const auto& m = top.components[1].transform;
  const double expected[4][4] = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {30, 0, 0, 1}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(m[r][c], expected[r][c], 1e-12) << r << "," << c;
  EXPECT_NEAR(top.components[2].transform[3][2], 2, 1e-12);
}

// Named axis placements of a product's representation are its coordinate
// systems; the unnamed ones a writer puts everywhere are not.
TEST(StepReader, NamedAxisPlacementsAreTheProductsCoordinateSystems) {
  const StepDocument doc = ReadStepFile(DataFile("assembly-nested.step"));
  std::map<std::u16string, std::vector<const StepFeature*>> csysOf;
  for (const StepProduct& product : doc.products)
    for (const StepFeature& feature : product.features)
      if (feature.itemType == PRO_ITEM_CSYS) csysOf[product.name].push_back(&feature);
  ASSERT_EQ(csysOf.size(), 2u);
  ASSERT_EQ(csysOf[u"TOP"].size(), 1u);
  EXPECT_EQ(csysOf[u"TOP"][0]->name, u"CS_TOP");
  EXPECT_TRUE(csysOf[u"TOP"][0]->layers.empty());
  ASSERT_EQ(csysOf[u"BLOCK"].size(), 1u);
  EXPECT_EQ(csysOf[u"BLOCK"][0]->name, u"CS_BLOCK");
  EXPECT_EQ(csysOf[u"BLOCK"][0]->layers, std::vector<std::u16string>{u"DATUMS"});

  // Two distinct products share the name SPACER; the reader keeps both.
  int spacers = 0;
  for (const StepProduct& product : doc.products) spacers += product.name == u"SPACER";
  EXPECT_EQ(spacers, 2);
}

TEST(StepReader, AFileThatCantBeReadIsAnError) {
  EXPECT_THROW(ReadStepFile(DataFile("no-such-file.step")), GeomError);
}

}  // namespace
}  // namespace sim
