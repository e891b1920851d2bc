// Named selections stored in an assembly: each item with its component path
// ("KVAC" levels, within the path's length) and a counter that keeps apart
// the occurrences of one part; highlighting through the stored path; rename
// and delete of every level; items stored without a path, which an
// assembly does not read back; hand-edited path lengths.
#include <functional>
#include <set>

#include "NamedSelectionFixture.h"
#include "host/INSManagerEvents.h"
#include "sim/creo/ModelBuilder.h"
#include "sim/creo/SampleParts.h"
#include "sim/creo/Selection.h"

namespace {

using Stores = std::map<std::u16string, std::u16string>;
using Lines = std::vector<std::u16string>;

std::u16string N(int number) { return Decimal(number); }

// TOP holds SUB (which holds BLOCK) and BLOCK twice more.
class NamedSelectionAssemblyTest : public NamedSelectionLinkTest {
 protected:
  void SetUp() override {
    NamedSelectionLinkTest::SetUp();
    block = &sim::BuildBlockPart(u"BLOCK");
    sim::ModelBuilder::Assembly(u"SUB").Component(u"BLOCK", PRO_MDL_PART).Build();
    top = &Show(sim::ModelBuilder::Assembly(u"TOP")
                    .Component(u"SUB", PRO_MDL_ASSEMBLY)
                    .Component(u"BLOCK", PRO_MDL_PART, {}, u"SECOND")
                    .Component(u"BLOCK", PRO_MDL_PART, {}, u"THIRD")
                    .Build());
    sub = top->FindFeature(u"SUB")->id;
    inSub = session().FindModel(u"SUB", PRO_MDL_ASSEMBLY)->FindFeature(u"BLOCK")->id;
    second = top->FindFeature(u"SECOND")->id;
    third = top->FindFeature(u"THIRD")->id;
    face = Surfaces(*block, u"BLOCK").at(0);
    Command();
  }
  // An assembly item's "KVNS" pair and its "KVAC" pairs.
  Stores Item(char16_t letter, int id, int counter, std::u16string_view name, std::vector<int> path) {
    Stores stored{{Join({u"KVNS", N(id), u"_", N(counter), u"_", name}),
                   Join({std::u16string(1, letter), N(id), u":BLOCK:", N(static_cast<int>(path.size())), u":",
                         N(counter)})}};
    for (std::size_t level = 0; level < path.size(); ++level)
      stored[Join({u"KVAC", N(id), u"_", N(static_cast<int>(level)), u"_", N(counter), u"_", name})] = N(path[level]);
    return stored;
  }
  static Stores Merged(std::initializer_list<Stores> parts) {
    Stores all;
    for (const Stores& part : parts) all.insert(part.begin(), part.end());
    return all;
  }
  void StoreFlange() {
    Buffer({NamedSelectionLinkTest::Item(*top, {sub, inSub}, PRO_ITEM_SURFACE, face),
            NamedSelectionLinkTest::Item(*top, {second}, PRO_ITEM_SURFACE, face),
            NamedSelectionLinkTest::Item(*top, {third}, PRO_ITEM_SURFACE, face)});
    ASSERT_EQ(CreateFromBuffer(u"flange"), S_OK);
    ManagerMessages();
  }

  sim::Model* block = nullptr;
  sim::Model* top = nullptr;
  int sub = 0, inSub = 0, second = 0, third = 0, face = 0;
};

TEST_F(NamedSelectionAssemblyTest, EachOccurrenceOfAnItemIsStoredWithItsPathUnderItsOwnCounter) {
  StoreFlange();
  EXPECT_EQ(Stored(*top), Merged({Item(u's', face, 0, u"FLANGE", {sub, inSub}), Item(u's', face, 1, u"FLANGE", {second}),
                                  Item(u's', face, 2, u"FLANGE", {third})}));
  EXPECT_EQ(Listed().size(), 3u);

  // The same occurrence once more is stored already.
  Buffer({NamedSelectionLinkTest::Item(*top, {second}, PRO_ITEM_SURFACE, face),
          NamedSelectionLinkTest::Item(*top, {second}, PRO_ITEM_SURFACE, face)});
  ASSERT_EQ(Replace(u"FLANGE"), S_OK);
  EXPECT_EQ(Stored(*top), Item(u's', face, 0, u"FLANGE", {second}));
  EXPECT_EQ(Listed().size(), 1u);
}

TEST_F(NamedSelectionAssemblyTest, OnlyTheLevelsOfThePathAreStored) {
  ProAsmcomppath path;
  const int ids[] = {second};
  ASSERT_EQ(ProAsmcomppathInit(top->Handle(), ids, 1, &path), PRO_TK_NO_ERROR);
  // What lies beyond the path's length is no level of it.
  path.compIdTable[1] = 99;
  path.compIdTable[2] = 98;
  const ProModelitem item{PRO_ITEM_SURFACE, face, block->Handle()};
  Buffer({session().NewSelection(&path, &item, nullptr)});
  ASSERT_EQ(CreateFromBuffer(u"rib"), S_OK);
  EXPECT_EQ(Stored(*top), Item(u's', face, 0, u"RIB", {second}));
}

TEST_F(NamedSelectionAssemblyTest, APathOfTwentyFiveLevelsIsStoredAndFoundWhole) {
  // BLOCK inside 24 nested assemblies inside DEEP.
  std::u16string inner = u"BLOCK";
  int innerType = PRO_MDL_PART;
  std::vector<int> path;
  for (int depth = 0; depth < 25; ++depth) {
    const std::u16string name = depth == 24 ? u"DEEP" : Join({u"L", N(depth)});
    sim::Model& level = sim::ModelBuilder::Assembly(name).Component(inner, innerType).Build();
    path.insert(path.begin(), level.FindFeature(inner)->id);
    inner = name;
    innerType = PRO_MDL_ASSEMBLY;
  }
  sim::Model& deep = Show(*session().FindModel(u"DEEP", PRO_MDL_ASSEMBLY));
  Command();
  Buffer({NamedSelectionLinkTest::Item(deep, path, PRO_ITEM_SURFACE, face)});
  ASSERT_EQ(CreateFromBuffer(u"deep"), S_OK);
  const Stores stored = Stored(deep);
  EXPECT_EQ(stored.size(), 26u);
  EXPECT_EQ(stored.at(Join({u"KVNS", N(face), u"_0_DEEP"})), Join({u"s", N(face), u":BLOCK:25:0"}));
  EXPECT_EQ(stored.at(Join({u"KVAC", N(face), u"_24_0_DEEP"})), N(path[24]));

  ASSERT_EQ(Highlight(u"DEEP"), S_OK);
  const auto shown = session().HighlightedSelections();
  ASSERT_EQ(shown.size(), 1u);
  ASSERT_TRUE(shown[0]->path);
  EXPECT_EQ(std::vector<int>(shown[0]->path->compIdTable, shown[0]->path->compIdTable + 25), path);
  EXPECT_TRUE(ManagerMessages().empty());
}

TEST_F(NamedSelectionAssemblyTest, AHighlightFollowsEachStoredPathAndRefusesImpossibleLengths) {
  StoreFlange();
  ASSERT_EQ(Highlight(u"FLANGE"), S_OK);
  std::set<std::vector<int>> paths;
  for (ProSelection selection : session().HighlightedSelections()) {
    ASSERT_TRUE(selection->path);
    paths.insert(std::vector<int>(selection->path->compIdTable,
                                  selection->path->compIdTable + selection->path->tableNum));
    EXPECT_EQ(selection->item->id, face);
    EXPECT_EQ(selection->item->owner, block->Handle());
  }
  EXPECT_EQ(paths, (std::set<std::vector<int>>{{sub, inSub}, {second}, {third}}));
  EXPECT_TRUE(ManagerMessages().empty());

  // Hand-edited path lengths, and a component that is no longer there:
  // each item refused, the others shown.
  const std::pair<const char16_t*, int> edits[] = {{u"-1", second}, {u"26", second}, {u"1000", second}, {u"1", 9999}};
  for (const auto& [length, component] : edits) {
    SCOPED_TRACE(std::u16string(length).size());
    ProParamvalue text;
    text.type = PRO_PARAM_STRING;
    const std::u16string value = Join({u"s", N(face), u":BLOCK:", length, u":5"});
    std::copy(value.begin(), value.end(), text.stringValue);
    top->Parameters().Add(Join({u"KVNS", N(face), u"_5_FLANGE"}), text);
    top->Parameters().Add(Join({u"KVAC", N(face), u"_0_5_FLANGE"}), sim::ParamValue::Integer(component));
    Command();
    ASSERT_EQ(Highlight(u"FLANGE"), S_OK);
    EXPECT_EQ(session().HighlightedSelections().size(), 3u);
    EXPECT_EQ(ManagerMessages(), Lines{u"NS_PE_SELECT_FAIL"});
    top->Parameters().Remove(Join({u"KVNS", N(face), u"_5_FLANGE"}));
    top->Parameters().Remove(Join({u"KVAC", N(face), u"_0_5_FLANGE"}));
  }
}

TEST_F(NamedSelectionAssemblyTest, RenameAndDeleteTakeEveryLevelAlong) {
  StoreFlange();
  ASSERT_EQ(Rename(u"FLANGE", u"web"), S_OK);
  EXPECT_EQ(Stored(*top), Merged({Item(u's', face, 0, u"WEB", {sub, inSub}), Item(u's', face, 1, u"WEB", {second}),
                                  Item(u's', face, 2, u"WEB", {third})}));
  EXPECT_TRUE(ManagerMessages().empty());

  // The path of one counter goes alone.
  EXPECT_TRUE(Link().DeleteComponentPath(u"WEB", Join({u"s", N(face), u":BLOCK:1:1"})));
  Stores expected = Merged({Item(u's', face, 0, u"WEB", {sub, inSub}), Item(u's', face, 2, u"WEB", {third})});
  expected[Join({u"KVNS", N(face), u"_1_WEB"})] = Join({u"s", N(face), u":BLOCK:1:1"});
  EXPECT_EQ(Stored(*top), expected);

  ASSERT_EQ(Delete(u"WEB"), S_OK);
  EXPECT_TRUE(Stored(*top).empty());
  EXPECT_TRUE(Listed().empty());
}

TEST_F(NamedSelectionAssemblyTest, AnItemWithoutAPathIsStoredInThePartFormThatAnAssemblyDoesNotReadBack) {
  // An item of the assembly itself, selected without a component path.
  Buffer({NamedSelectionLinkTest::Item(*top, PRO_ITEM_SURFACE, 41)});
  LONG count = 0;
  ASSERT_EQ(Check(count), S_OK);
  ASSERT_EQ(Create(u"my_sel"), S_OK);
  EXPECT_EQ(Stored(*top), (Stores{{u"KVNS41_MY_SEL", u"s41"}}));
  // Listed as stored, and deleted by its own name.
  EXPECT_EQ(Listed(), Lines{u"MY_SEL=s41"});
  ASSERT_EQ(Delete(u"MY_SEL"), S_OK);
  EXPECT_TRUE(Stored(*top).empty());

  // Read again, an assembly's items are those of the assembly form only: not
  // the part form (with or without a "_" in its name), nor a counter
  // without the value's fields.
  StoreText(*top, u"KVNS41_FLANGE", u"s41");
  StoreText(*top, u"KVNS41_MY_SEL", u"s41");
  StoreText(*top, u"KVNS41_0_WEB", u"s41");
  StoreText(*top, Join({u"KVNS", N(face), u"_0_RIB"}), Join({u"s", N(face), u":BLOCK:1:0"}));
  top->Parameters().Add(Join({u"KVAC", N(face), u"_0_0_RIB"}), sim::ParamValue::Integer(second));
  Command();
  EXPECT_EQ(Listed(), Lines{Join({u"RIB=s", N(face), u":BLOCK:1:0"})});
}

TEST_F(NamedSelectionAssemblyTest, ANameWhosePathCannotBeHeldIsRefusedWhole) {
  // Parameter names hold 31 characters, and a level's name is two longer
  // than its item's: "KVAC" + id + "_" + level + "_" + counter + "_" + name.
  const std::u16string levelPrefix = Join({u"KVAC", N(face), u"_0_0_"});
  const std::u16string fits(31 - levelPrefix.size(), u'A');
  const std::u16string over = fits + u"BC";  // its item's name fits, its levels' do not
  ASSERT_EQ(Join({u"KVNS", N(face), u"_0_", over}).size(), 31u);

  Buffer({NamedSelectionLinkTest::Item(*top, {sub, inSub}, PRO_ITEM_SURFACE, face),
          NamedSelectionLinkTest::Item(*top, {second}, PRO_ITEM_SURFACE, face)});
  ASSERT_EQ(CreateFromBuffer(over), S_OK);
  EXPECT_TRUE(Stored(*top).empty());
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(ManagerMessages(), Lines{u"NS_PE_INVALID_SEL_SET"});

  Buffer({NamedSelectionLinkTest::Item(*top, {sub, inSub}, PRO_ITEM_SURFACE, face),
          NamedSelectionLinkTest::Item(*top, {second}, PRO_ITEM_SURFACE, face)});
  ASSERT_EQ(CreateFromBuffer(fits), S_OK);
  const Stores whole = Merged({Item(u's', face, 0, fits, {sub, inSub}), Item(u's', face, 1, fits, {second})});
  EXPECT_EQ(Stored(*top), whole);
  EXPECT_TRUE(ManagerMessages().empty());

  // Renamed to the longer name: refused, nothing moved, and the items that
  // could not be moved are reported.
  ASSERT_EQ(Rename(fits, over), S_OK);
  EXPECT_EQ(Stored(*top), whole);
  EXPECT_EQ(Listed().size(), 2u);
  EXPECT_EQ(ManagerMessages(), Lines{u"NS_NO_ENT_SEL"});
}

TEST_F(NamedSelectionAssemblyTest, NamesOutsideAsciiAreStoredAndFoundWhole) {
  sim::Model& part = sim::BuildBlockPart(u"BLÖCK");
  sim::Model& assembly = Show(sim::ModelBuilder::Assembly(u"ÄSM").Component(u"BLÖCK", PRO_MDL_PART).Build());
  Command();
  const int component = assembly.FindFeature(u"BLÖCK")->id;
  const int surface = Surfaces(part, u"BLOCK").at(1);
  Buffer({NamedSelectionLinkTest::Item(assembly, {component}, PRO_ITEM_SURFACE, surface)});
  ASSERT_EQ(CreateFromBuffer(u"flügel"), S_OK);
  EXPECT_EQ(Stored(assembly), (Stores{{Join({u"KVNS", N(surface), u"_0_FLÜGEL"}), Join({u"s", N(surface), u":BLÖCK:1:0"})},
                                      {Join({u"KVAC", N(surface), u"_0_0_FLÜGEL"}), N(component)}}));
  const std::u16string name = u"FLÜGEL";

  // Read back by the next command, highlighted through its path.
  Command();
  EXPECT_EQ(Listed(), Lines{Join({name, u"=s", N(surface), u":BLÖCK:1:0"})});
  ASSERT_EQ(Highlight(name), S_OK);
  ASSERT_EQ(session().HighlightedSelections().size(), 1u);
  EXPECT_EQ(session().HighlightedSelections()[0]->item->owner, part.Handle());
  EXPECT_TRUE(ManagerMessages().empty());
}

// What is wrong with a model's stored items: an item without every level of
// its path, a level without its item, an item listed that the model does
// not hold. Empty when every item is whole.
std::vector<std::u16string> Broken(const Stores& stored, const CPENSHelper2::SelectionMap& listed) {
  namespace ss = stored_selection;
  std::vector<std::u16string> broken;
  std::set<std::u16string> levels;
  for (const auto& [name, value] : stored)
    if (name.rfind(u"KVAC", 0) == 0) levels.insert(name);
  for (const auto& [name, value] : stored) {
    if (name.rfind(u"KVNS", 0) != 0) continue;
    const auto item = ss::ParseItemValue(value);
    const auto parameter = ss::ParseItemParameterName(name, true);
    if (!item || !item->assemblyForm || !parameter) continue;
    for (int level = 0; level < item->pathLength; ++level) {
      const std::u16string levelName =
          ss::PathParameterName(item->itemId, level, item->counter, parameter->selectionName);
      if (!levels.erase(levelName)) broken.push_back(u"no level " + levelName);
    }
  }
  for (const std::u16string& level : levels) broken.push_back(u"no item of " + level);
  for (const auto& [name, value] : listed) {
    const auto item = ss::ParseItemValue(value);
    const auto it = item ? stored.find(ss::ItemParameterName(item->itemId, ss::CounterOf(*item), name)) : stored.end();
    if (it == stored.end() || it->second != value) broken.push_back(u"not held: " + name + u"=" + value);
  }
  return broken;
}

TEST_F(NamedSelectionAssemblyTest, AnyCallTheCadProgramFailsDuringAnEditLeavesOnlyWholeItems) {
  struct Edit {
    const char* name;
    bool selects;  // the edit takes the CAD program's selection
    std::function<void()> run;
  };
  const Edit edits[] = {
      {"create", true, [this] { CreateFromBuffer(u"web"); }},
      {"replace", true, [this] { Replace(u"FLANGE"); }},
      {"rename", false, [this] { Rename(u"FLANGE", u"rib"); }},
      {"delete", false, [this] { Delete(u"FLANGE"); }},
  };
  // Two occurrences of the face, one of them stored under FLANGE already.
  const auto prepare = [this](const Edit& edit) {
    StoreFlange();
    if (edit.selects)
      Buffer({NamedSelectionLinkTest::Item(*top, {sub, inSub}, PRO_ITEM_SURFACE, face),
              NamedSelectionLinkTest::Item(*top, {third}, PRO_ITEM_SURFACE, face)});
  };
  const char* functions[] = {"ProParameterInit",   "ProParameterValueGet",       "ProParameterCreate",
                             "ProParameterDelete", "ProMdlToModelitem",          "ProSelectionModelitemGet",
                             "ProMdlTypeGet",      "ProSelectionAsmcomppathGet", "ProAsmcomppathMdlGet",
                             "ProMdlNameGet"};
  for (const Edit& edit : edits) {
    int injected = 0;
    for (const char* function : functions) {
      // How often the edit calls the function when nothing fails.
      TearDown();
      SetUp();
      prepare(edit);
      const int before = creoFaults().CallCount(function);
      edit.run();
      const int calls = creoFaults().CallCount(function) - before;
      for (int k = 1; k <= calls; ++k) {
        SCOPED_TRACE(std::string(edit.name) + ": " + function + " #" + std::to_string(k));
        TearDown();
        SetUp();
        prepare(edit);
        creoFaults().FailOnce(function, PRO_TK_GENERAL_ERROR, k);
        edit.run();
        EXPECT_EQ(Broken(Stored(*top), Link().StoredSelections()), Lines{});
        ++injected;
      }
    }
    EXPECT_GT(injected, 30) << edit.name << ": the edit meets the failures";
  }
}

}  // namespace
