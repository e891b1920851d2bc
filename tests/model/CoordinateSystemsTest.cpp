// Coordinate systems on the host: which are sent, their item names, and
// their origin and axes in the root's coordinates.
#include <cmath>
#include <sstream>

#include "ModelDataFixture.h"
#include "model/ComponentQueue.h"
#include "model/CoordinateSystems.h"
#include "model/HostTransform.h"
#include "sim/creo/FeatureDatum.h"
#include "sim/creo/FeatureSolid.h"

namespace {

// Each coordinate system as "name: numbers", rounded to 1e-9.
std::vector<std::string> CoordinateSystems(const std::vector<const simhost::ItemRecord*>& items) {
  std::vector<std::string> lines;
  for (const simhost::ItemRecord* item : items) {
    if (item->kind != kCoordinateSystemItem) continue;
    std::ostringstream line;
    line << platform::ToUtf8(item->name) << ":";
    if (item->value)
      for (double v : item->value->reals) line << " " << std::round(v * 1e9) / 1e9 + 0.0;
    if (item->flag != 0) line << " flag " << item->flag.value_or(-1);
    lines.push_back(line.str());
  }
  return lines;
}

sim::Model& BuildFramedModel(sim::ModelBuilder&& builder) {
  return builder
      .Feature(u"DEFAULT", sim::kFeatureCsys, sim::FeatureDatumCsys({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, u"DEFAULT"))
      .Feature(u"CS1", sim::kFeatureCsys, sim::FeatureDatumCsys({1, 2, 3}, {0, 1, 0}, {0, 0, 1}, u"CS1"))
      .Feature(u"TMP", sim::kFeatureCsys, sim::FeatureDatumCsys({5, 5, 5}, {1, 0, 0}, {0, 0, 1}, u"tmp_1"))
      .Feature(u"LOWER", sim::kFeatureCsys, sim::FeatureDatumCsys({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, u"default"))
      .Build();
}

const std::string kCs1 = "[CS1]: 1 2 3 0 1 0 0 0 1";

class PartCoordinateSystemsTest : public PlugInTest {
 protected:
  void Transfer(std::u16string keys) {
    sim::Session::Reset();
    session().Show(BuildFramedModel(sim::ModelBuilder::Part(u"framed")));
    simhost::SettingsValues settings = NoGeometry();
    settings.transferCoordinateSystems = 1;
    settings.coordinateSystemKeys = std::move(keys);
    ASSERT_EQ(Initialize(settings), S_OK);
    ASSERT_EQ(TransferCurrent(), S_OK);
  }
  std::vector<std::string> Sent() const {
    const simhost::PartRecord* created = host.FindPart(u"framed.prt");
    return created ? CoordinateSystems(host.Items(*created)) : std::vector<std::string>{"no part"};
  }
};

TEST_F(PartCoordinateSystemsTest, APartsCoordinateSystemsGoToItsCreatedPartByTheKeys) {
  struct Case {
    std::u16string keys;
    std::vector<std::string> sent;
  };
  const Case cases[] = {
      // "DEFAULT" is left out, but only by that exact name.
      {u"", {"CoordinateSystem:framed" + kCs1, "CoordinateSystem:framed[tmp_1]: 5 5 5 1 0 0 0 0 1",
             "CoordinateSystem:framed[default]: 0 0 0 1 0 0 0 0 1"}},
      {u"-TMP", {"CoordinateSystem:framed" + kCs1, "CoordinateSystem:framed[default]: 0 0 0 1 0 0 0 0 1"}},
      // A key stands at the start of a name only.
      {u"cs", {"CoordinateSystem:framed" + kCs1}},
      {u"1", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.keys));
    Transfer(c.keys);
    EXPECT_EQ(Sent(), c.sent);
  }
}

class CoordinateSystemsTest : public ModelDataTest {
 protected:
  void SetUp() override {
    ModelDataTest::SetUp();
    BuildFramedModel(sim::ModelBuilder::Part(u"BOLT"));
    sim::ModelBuilder::Part(u"BOLT_LONG").Build();
    BuildFramedModel(std::move(sim::ModelBuilder::Assembly(u"SUB").Component(u"BOLT", PRO_MDL_PART)));
    assembly_ = &BuildFramedModel(std::move(sim::ModelBuilder::Assembly(u"ASM").Component(u"SUB", PRO_MDL_ASSEMBLY)));
    PlugInRecordAccess::SetRootModel(*plugIn, assembly_->Handle());
    assemblyPart_ = NewAssemblyPart();
    PlugInRecordAccess::SetCurrentHostPart(*plugIn, assemblyPart_.Get());
  }
  // A host part placed by a quarter turn about z and a move by (10, 0, 0):
  // (x, y, z) -> (10 - y, x, z).
  ComPtr<HostPart> TurnedPart() {
    const ProMatrix placement = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {10, 0, 0, 1}};
    ComPtr<HostPart> part = NewGeometryPart();
    ComPtr<HostMatrix4> matrix;
    EXPECT_EQ(CreateHostTransform(part.Get(), placement, assembly_->Handle(), 2, matrix.Put(), plugIn.Get(), false), 0);
    return part;
  }
  std::vector<std::string> Visit(std::u16string_view model, int type, std::u16string frontEntry, HostPart* target) {
    ClearNameQueues();
    if (!frontEntry.empty()) ComponentQueue().Append(frontEntry);
    ComponentQueue().Append(u"BOLT_LONG[9]");
    plugIn->SetVisitModel(session().FindModel(model, type)->Handle());
    plugIn->SetPointTarget(target);
    const std::size_t before = host.Items(Record(assemblyPart_.Get())).size();
    EXPECT_EQ(plugIn->VisitCoordinateSystems(), S_OK);
    std::vector<const simhost::ItemRecord*> items = host.Items(Record(assemblyPart_.Get()));
    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(before));
    std::vector<std::string> lines = CoordinateSystems(items);
    // Only CS1 is looked at here.
    std::erase_if(lines, [](const std::string& l) { return l.find("[CS1]") == std::string::npos; });
    return lines;
  }

  sim::Model* assembly_ = nullptr;
  ComPtr<HostAssemblyPart> assemblyPart_;
};

TEST_F(CoordinateSystemsTest, EachCoordinateSystemIsNamedByItsModelAndPlacedInTheRoot) {
  ComPtr<HostPart> turned = TurnedPart();
  struct Case {
    std::string what;
    std::u16string model;
    int type;
    std::u16string front;
    HostPart* target;
    std::vector<std::string> sent;
  };
  const Case cases[] = {
      // The root's own, as the CAD program gives them.
      {"root assembly", u"ASM", PRO_MDL_ASSEMBLY, u"", nullptr, {"CoordinateSystem:ASM" + kCs1}},
      {"root assembly with a point target", u"ASM", PRO_MDL_ASSEMBLY, u"", turned.Get(),
       {"CoordinateSystem:ASM" + kCs1}},
      // A component's, turned and moved by its host part: the origin moves,
      // the axes only turn.
      {"component part", u"BOLT", PRO_MDL_PART, u"BOLT[12,34]", turned.Get(),
       {"CoordinateSystem:BOLT[12,34]" + std::string("[CS1]: 8 1 3 -1 0 0 0 0 1")}},
      {"sub-assembly", u"SUB", PRO_MDL_ASSEMBLY, u"SUB[12]", turned.Get(),
       {"CoordinateSystem:SUB[12]" + std::string("[CS1]: 8 1 3 -1 0 0 0 0 1")}},
      // Another model's entry in front: no entry at all, never the entry of
      // a model whose name begins like it, nor the model's name instead.
      {"another entry in front", u"BOLT", PRO_MDL_PART, u"PEPIPlaceholder", turned.Get(),
       {"CoordinateSystem:[CS1]: 8 1 3 -1 0 0 0 0 1"}},
      {"the entry of BOLT_LONG in front", u"BOLT", PRO_MDL_PART, u"", turned.Get(),
       {"CoordinateSystem:[CS1]: 8 1 3 -1 0 0 0 0 1"}},
      // A part without a host part to place it stays where it is.
      {"no point target", u"BOLT", PRO_MDL_PART, u"BOLT[12]", nullptr, {"CoordinateSystem:BOLT[12]" + kCs1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Visit(c.model, c.type, c.front, c.target), c.sent);
  }
}

TEST_F(CoordinateSystemsTest, ACoordinateSystemThatCannotBeReadIsPassedOver) {
  plugIn->SetVisitModel(assembly_->Handle());
  const std::vector<std::string> all = {"CoordinateSystem:ASM" + kCs1, "CoordinateSystem:ASM[tmp_1]: 5 5 5 1 0 0 0 0 1",
                                        "CoordinateSystem:ASM[default]: 0 0 0 1 0 0 0 0 1"};
  struct Case {
    std::string what;
    std::function<void()> arrange;
    std::vector<std::string> sent;
  };
  // DEFAULT is visited first: its data is never asked for.
  const Case cases[] = {
      {"id", [this] { creoFaults().FailOnce("ProCsysIdGet", PRO_TK_GENERAL_ERROR, 2); }, {all[1], all[2]}},
      {"item", [this] { creoFaults().FailOnce("ProCsysToGeomitem", PRO_TK_GENERAL_ERROR, 3); }, {all[0], all[2]}},
      {"name", [this] { creoFaults().FailOnce("ProModelitemNameGet", PRO_TK_GENERAL_ERROR, 4); }, {all[0], all[1]}},
      {"data", [this] { creoFaults().FailOnce("ProCsysDataGet", PRO_TK_GENERAL_ERROR); }, {all[1], all[2]}},
      {"number list", [this] { FailNextHostCall("HostDoubleList::Create"); }, {all[1], all[2]}},
      {"host item", [this] { FailNextHostCall("HostAssemblyPart::AddItem"); }, {all[1], all[2]}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = host.Items(Record(assemblyPart_.Get())).size();
    const int freed = creoFaults().CallCount("ProGeomitemdataFree");
    const int read = creoFaults().CallCount("ProCsysDataGet");
    c.arrange();
    EXPECT_EQ(plugIn->VisitCoordinateSystems(), S_OK);
    std::vector<const simhost::ItemRecord*> items = host.Items(Record(assemblyPart_.Get()));
    items.erase(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(CoordinateSystems(items), c.sent);
    // Every record read is freed (a failed read hands none out).
    const int failedReads = c.what == "data" ? 1 : 0;
    EXPECT_EQ(creoFaults().CallCount("ProGeomitemdataFree") - freed,
              creoFaults().CallCount("ProCsysDataGet") - read - failedReads);
    creoFaults().Clear();
  }
}

TEST_F(CoordinateSystemsTest, TheVisitFailsWhenTheCadProgramRefusesIt) {
  plugIn->SetVisitModel(assembly_->Handle());
  creoFaults().FailOnce("ProSolidCsysVisit", PRO_TK_GENERAL_ERROR);
  EXPECT_EQ(plugIn->VisitCoordinateSystems(), E_FAIL);
  // A model without coordinate systems has none to send.
  plugIn->SetVisitModel(session().FindModel(u"BOLT_LONG", PRO_MDL_PART)->Handle());
  EXPECT_EQ(plugIn->VisitCoordinateSystems(), S_OK);
}

}  // namespace
