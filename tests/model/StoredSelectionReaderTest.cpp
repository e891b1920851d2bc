// The plug-in object's reading of the named selections stored in the model
// it opens for a transfer: a part's items keyed by the model's name, an
// assembly's by their component path (items of another form passed over),
// hand-edited parameters read or passed over, and each transfer starting
// from none.
#include <set>

#include "../plugin/PlugInFixture.h"
#include "sim/creo/SampleParts.h"
#include "model/StoredSelectionFormat.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/FeatureQuilt.h"

namespace {

namespace ss = stored_selection;
using Keys = std::multimap<std::u16string, std::u16string>;

ProParamvalue Text(std::u16string_view text) {
  ProParamvalue value;
  value.type = PRO_PARAM_STRING;
  std::copy(text.begin(), text.end(), value.stringValue);
  return value;
}

class StoredSelectionReaderTest : public PlugInTest {
 protected:
  void SetUp() override {
    PlugInTest::SetUp();
    ASSERT_EQ(Initialize(), S_OK);
  }
  // The model, shown, opened as a transfer opens it.
  void Open(sim::Model& model, std::u16string_view document) {
    session().Show(model);
    ASSERT_EQ(plugIn->OpenNamedModel(document), S_OK);
  }
  Keys Read() const {
    const auto* selections = plugIn->GetNamedSelections();
    return Keys(selections->begin(), selections->end());
  }
  // The stored selections the host's parts received (part name, selection
  // name): every named selection of the last transfer but the surfaces' own.
  std::set<std::pair<std::u16string, std::u16string>> Received() const {
    std::set<std::pair<std::u16string, std::u16string>> received;
    for (const simhost::PartRecord& part : host.Data().parts) {
      if (host.Data().saves.empty() || part.model != host.Data().saves.back().model) continue;
      for (const simhost::ItemRecord* item : host.NamedSelections(part))
        if (item->name.starts_with(u"NamedSelection:")) received.emplace(part.name.value_or(u""), item->name);
    }
    return received;
  }
};

TEST_F(StoredSelectionReaderTest, APartsItemsAreKeyedByTheModelsName) {
  sim::Model& part = sim::ModelBuilder::Part(u"bracket").File(FileAt(u"\\m\\", u"c", u"", 4)).Build();
  sim::ParameterList& p = part.Parameters();
  p.Add(u"KVNS41_FLANGE", Text(u"s41"));
  p.Add(u"KVNS41_MY_SEL", Text(u"s41"));       // a name with "_" is read whole
  p.Add(u"KVNS7_WEB", Text(u""));               // the part form looks at the name only
  p.Add(u"kvns8_LOWER", Text(u"s8"));           // not a stored selection
  p.Add(u"KVNS9_NUMBER", sim::ParamValue::Integer(9));
  p.Add(u"KVNSX_BAD", Text(u"s1"));
  p.Add(u"KVNS10", Text(u"s10"));
  p.Add(u"KVNS11_HALF", Text(u"s11:A"));        // the part form looks at the name only
  p.Add(u"KVNS15_0_ASM", Text(u"s15:PIN:1:0"));  // so does it for an assembly form
  p.Add(u"OTHER", Text(u"s12"));
  p.Add(u"KVNS13_FLÄNSCH", Text(u"s13"));        // not ASCII
  p.Add(u"KVNS2147483648_BIG", Text(u"s1"));     // an id no item has
  p.Add(u"KVNS14_ABCDEFGHIJKLMNOPQRSTUVWX", Text(u"s14"));  // 31 characters
  Open(part, u"C:\\m\\bracket.prt.4");
  EXPECT_EQ(Read(), (Keys{{u"41:bracket", u"FLANGE"},
                          {u"41:bracket", u"MY_SEL"},
                          {u"7:bracket", u"WEB"},
                          {u"11:bracket", u"HALF"},
                          {u"15:bracket", u"0_ASM"},
                          {u"13:bracket", u"FLÄNSCH"},
                          {u"14:bracket", u"ABCDEFGHIJKLMNOPQRSTUVWX"}}));
}

TEST_F(StoredSelectionReaderTest, AnAssemblysItemsAreKeyedByTheirComponentPath) {
  sim::Model& top = sim::ModelBuilder::Assembly(u"top").File(FileAt(u"\\m\\", u"c", u"", 1)).Build();
  sim::ParameterList& p = top.Parameters();
  const auto level = [&](std::u16string name, int id) { p.Add(name, sim::ParamValue::Integer(id)); };
  // 41 through 8 and 12, twice under the counters 0 and 1 (the second 9, 12).
  p.Add(u"KVNS41_0_FLANGE", Text(u"s41:BRACKET:2:0"));
  level(u"KVAC41_0_0_FLANGE", 8);
  level(u"KVAC41_1_0_FLANGE", 12);
  p.Add(u"KVNS41_1_FLANGE", Text(u"s41:BRACKET:2:1"));
  level(u"KVAC41_0_1_FLANGE", 9);
  level(u"KVAC41_1_1_FLANGE", 12);
  // A path longer than its value says is read to its length.
  p.Add(u"KVNS5_0_MY_SEL", Text(u"e5:PIN:1:0"));
  level(u"KVAC5_0_0_MY_SEL", 3);
  level(u"KVAC5_1_0_MY_SEL", 77);
  // Level 0 missing: a key that names no component.
  p.Add(u"KVNS6_0_LOST", Text(u"e6:PIN:1:0"));
  // Path lengths no path has.
  p.Add(u"KVNS7_0_NEG", Text(u"e7:PIN:-1:0"));
  p.Add(u"KVNS7_0_DEEP", Text(u"e7:PIN:26:0"));
  p.Add(u"KVNS7_0_HUGE", Text(u"e7:PIN:1000:0"));
  // Items an assembly holds in another form are passed over: the part form,
  // also with a "_" in its name, and a counter without the value's fields,
  // levels and all.
  p.Add(u"KVNS7_OWN", Text(u"s7"));
  p.Add(u"KVNS7_MY_OWN", Text(u"s7"));
  p.Add(u"KVNS41_2_FLANGE", Text(u"s41"));
  level(u"KVAC41_0_2_FLANGE", 8);
  // A level edited into a text ends the path there; a component model
  // name that is not ASCII is only carried.
  p.Add(u"KVNS8_0_TEXT", Text(u"e8:PIN:2:0"));
  level(u"KVAC8_0_0_TEXT", 4);
  p.Add(u"KVAC8_1_0_TEXT", Text(u"5"));
  p.Add(u"KVNS9_0_ÜBER", Text(u"e9:BLÖCK:1:0"));
  level(u"KVAC9_0_0_ÜBER", 6);
  // The value's id is not the name's: the name's is the key's.
  p.Add(u"KVNS10_0_ODD", Text(u"e11:PIN:1:0"));
  level(u"KVAC11_0_0_ODD", 7);
  Open(top, u"C:\\m\\top.asm");
  EXPECT_EQ(Read(), (Keys{{u"41:8,12", u"FLANGE"},
                          {u"41:9,12", u"FLANGE"},
                          {u"5:3", u"MY_SEL"},
                          {u"6:", u"LOST"},
                          {u"8:4", u"TEXT"},
                          {u"9:6", u"ÜBER"},
                          {u"10:7", u"ODD"}}));
}

TEST_F(StoredSelectionReaderTest, AnAssemblyWhoseTypeCannotBeReadReadsNoItemInThePartForm) {
  sim::Model& top = sim::ModelBuilder::Assembly(u"top").File(FileAt(u"\\m\\", u"c", u"", 1)).Build();
  top.Parameters().Add(u"KVNS41_0_FLANGE", Text(u"s41:BRACKET:1:0"));
  top.Parameters().Add(u"KVAC41_0_0_FLANGE", sim::ParamValue::Integer(8));
  top.Parameters().Add(u"KVNS42_1_WEB", Text(u"s42:BRACKET:1:1"));
  top.Parameters().Add(u"KVAC42_0_1_WEB", sim::ParamValue::Integer(9));
  const Keys whole{{u"41:8", u"FLANGE"}, {u"42:9", u"WEB"}};
  Open(top, u"C:\\m\\top.asm");
  ASSERT_EQ(Read(), whole);
  const int calls = creoFaults().CallCount("ProMdlTypeGet");
  Open(top, u"C:\\m\\top.asm");
  const int perOpen = creoFaults().CallCount("ProMdlTypeGet") - calls;
  ASSERT_GE(perOpen, 2) << "the type is read for each item";
  for (int k = 1; k <= perOpen; ++k) {
    SCOPED_TRACE(k);
    plugIn->GetNamedSelections()->clear();
    creoFaults().FailOnce("ProMdlTypeGet", PRO_TK_GENERAL_ERROR, k);
    session().Show(top);
    plugIn->OpenNamedModel(u"C:\\m\\top.asm");
    // An item is read in its form, or not at all ("41:top" = "0_FLANGE" would name the assembly's own face).
    for (const auto& entry : Read()) EXPECT_TRUE(whole.count(entry.first)) << platform::ToUtf8(entry.first);
  }
}

// Through a whole transfer: an assembly's items name the faces of its
// components by their paths; items stored in another form name none of its
// own faces.
TEST_F(StoredSelectionReaderTest, AnAssemblysTransferNamesFacesByTheirComponentsOnly) {
  sim::Model& block = sim::BuildBlockPart(u"block");
  sim::Model& top = sim::ModelBuilder::Assembly(u"top")
                        .File(FileAt(u"\\m\\", u"c", u"", 1))
                        .Feature(u"SKIN", sim::kFeatureSurface,
                                 sim::FeatureSheet({.profile = {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}, .depth = 2}))
                        .Component(u"block", PRO_MDL_PART)
                        .Build();
  const int componentId = top.FindFeature(u"block")->id;
  const std::u16string component = ss::Decimal(componentId);
  const std::u16string face =
      ss::Decimal(block.Geometry().ItemsOfFeature(block.FindFeature(u"BLOCK")->id, PRO_ITEM_SURFACE).at(0));
  const std::u16string skin =
      ss::Decimal(top.Geometry().ItemsOfFeature(top.FindFeature(u"SKIN")->id, PRO_ITEM_SURFACE).at(0));
  sim::ParameterList& p = top.Parameters();
  p.Add(u"KVNS" + face + u"_0_NS_BLOCK", Text(u"s" + face + u":block:1:0"));
  p.Add(u"KVAC" + face + u"_0_0_NS_BLOCK", sim::ParamValue::Integer(componentId));
  p.Add(u"KVNS" + skin + u"_NS_OWN", Text(u"s" + skin));
  p.Add(u"KVNS" + skin + u"_0_NS_MIXED", Text(u"s" + skin));
  simhost::SettingsValues settings;
  settings.transferSurfaceBodies = 1;
  settings.mixedBodyChoice = 5;  // solids and sheets both
  settings.layerSelections = 1;
  settings.layerKeys = u"NS_;0_NS_";
  ASSERT_EQ(Initialize(settings), S_OK);
  session().Show(top);
  ASSERT_EQ(plugIn->GetAssembly(BstrHolder(u"C:\\m\\top.asm"), nullptr), S_OK);
  EXPECT_EQ(Received(), (std::set<std::pair<std::u16string, std::u16string>>{
                            {u"[" + component + u"]@#$%=block[" + component + u"]", u"NamedSelection:NS_BLOCK"}}));
}

TEST_F(StoredSelectionReaderTest, EveryTransferStartsFromNoStoredSelection) {
  simhost::SettingsValues settings = NoGeometry();
  ASSERT_EQ(Initialize(settings), S_OK);
  sim::Model& part = sim::ModelBuilder::Part(u"bracket").File(FileAt(u"\\m\\", u"c", u"", 4)).Build();
  part.Parameters().Add(u"KVNS41_FLANGE", Text(u"s41"));
  session().Show(part);
  plugIn->GetNamedSelections()->emplace(u"1:elsewhere", u"OLD");

  ASSERT_EQ(plugIn->GetAssembly(BstrHolder(u"C:\\m\\bracket.prt.4"), nullptr), S_OK);
  EXPECT_EQ(Read(), (Keys{{u"41:bracket", u"FLANGE"}}));
  // The same model again: read once more, never twice.
  ASSERT_EQ(plugIn->GetAssembly(BstrHolder(u"C:\\m\\bracket.prt.4"), nullptr), S_OK);
  EXPECT_EQ(Read(), (Keys{{u"41:bracket", u"FLANGE"}}));
  // The model shown, by no name: nothing is read.
  ASSERT_EQ(TransferCurrent(), S_OK);
  EXPECT_TRUE(Read().empty());
}

}  // namespace
