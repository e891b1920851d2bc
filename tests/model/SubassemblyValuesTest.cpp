// A sub-assembly's own parameters and dimensions at parameter levels 1 and
// 2: with parameters not transferred its container takes its dimensions at
// level 1 and nothing at level 2; with parameters transferred the host part
// of its own bodies takes them as any part's.
#include <sstream>

#include "AssemblyFixture.h"
#include "sim/creo/FeatureQuilt.h"

namespace {

class SubassemblyValuesTest : public AssemblyTest {
 protected:
  // top holds p1 and sub; sub holds p2 and has a quilt, parameters and
  // dimensions of its own.
  sim::Model& Tree() {
    BoxPart(u"p1");
    BoxPart(u"p2");
    sim::ModelBuilder::Assembly(u"sub")
        .Feature(u"SKIN", sim::kFeatureSurface,
                 sim::FeatureSheet({.profile = {{0, 10, 0}, {5, 10, 0}, {5, 15, 0}}, .depth = 2}))
        .Dimension(u"sub_d", 12)
        .Dimension(u"sub_rel", 0, {.relation = [](const sim::ValueLookup& v) { return v("sub_d") / 2; }})
        .FeatureParameter(u"SKIN_P", sim::ParamValue::Double(4))
        .Parameter(u"SUB_P", 2.5)
        .Parameter(u"SUB_DRIVEN", 1.5, {.driver = PRO_PARAM_DRIVER_RELATION})
        .Component(u"p2", PRO_MDL_PART)
        .Build();
    sim::Model& top = sim::ModelBuilder::Assembly(u"top")
                          .Component(u"p1", PRO_MDL_PART)
                          .Component(u"sub", PRO_MDL_ASSEMBLY)
                          .Build();
    sub_ = top.FindFeature(u"sub")->id;
    return top;
  }
  // One line per host parameter: name, value, editable flag, "asm" when
  // added as an assembly parameter.
  std::vector<std::string> Values(const simhost::PartRecord* part) const {
    if (!part) return {"no part"};
    std::vector<std::string> lines;
    for (const simhost::ParameterRecord* p : host.Parameters(*part)) {
      std::ostringstream line;
      line << platform::ToUtf8(p->name.value_or(u"?")) << "=";
      if (p->value) line << p->value->real;
      line << " e" << p->editable.value_or(-1) << (p->assembly ? " asm" : "");
      lines.push_back(line.str());
    }
    return lines;
  }
  int sub_ = 0;
};

// The container (parameters not transferred) and the host part of the
// sub-assembly's own quilt, at each level: the part takes its values as a
// part's (its parameters only when parameters are transferred, the driven
// ones and its features' only at level 2, never editable); the container
// takes its dimensions as assembly parameters, at level 1 only.
TEST_F(SubassemblyValuesTest, ASubassemblysOwnValuesAtParameterLevelsOneAndTwo) {
  using Lines = std::vector<std::string>;
  const struct {
    bool transferParameters;
    int level;
    Lines container;
    Lines own;
  } cases[] = {
      {false, 1, {"sub_d=12 e1 asm"}, {"sub_d=12 e1"}},
      {false, 2, {}, {"sub_d=12 e1", "sub_rel=6 e0"}},
      {true, 1, {"no part"}, {"SUB_P=2.5 e1", "sub_d=12 e1"}},
      {true, 2, {"no part"}, {"SUB_P=2.5 e1", "SUB_DRIVEN=1.5 e0", "sub_d=12 e1", "sub_rel=6 e0", "SKIN_P=4 e0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.transferParameters ? "parameters" : "no parameters") + ", level " +
                 std::to_string(c.level));
    sim::Session::Reset();
    sim::Model& top = Tree();
    simhost::SettingsValues settings = Settings(0, c.transferParameters);
    settings.parameterLevel = c.level;
    settings.transferSurfaceBodies = 1;
    settings.mixedBodyChoice = 5;  // solids and sheets
    ASSERT_EQ(Transfer(top, settings), S_OK);
    EXPECT_EQ(Values(SavedPart(MakeComponentEntry(u"sub", {sub_}))), c.container);
    EXPECT_EQ(Values(SavedPart(Key(u"sub", {sub_}))), c.own);
  }
}

}  // namespace
