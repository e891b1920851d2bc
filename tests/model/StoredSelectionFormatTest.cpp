// The format of stored named selections: values and parameter names as the
// writer makes them and as hand editing may leave them.
#include "model/StoredSelectionFormat.h"

#include <gtest/gtest.h>

namespace {

namespace ss = stored_selection;

// ParseItemValue yields a value only when the whole text fits one of two forms: a letter and a
// 32-bit id, or those followed by ":model:pathLength:counter", where the model name may be empty
// but the two numbers may not.
TEST(StoredSelectionFormat, ValuesAreReadWholeOrNotAtAll) {
  struct Case {
    std::u16string value;
    bool read;
    ss::ItemValue item;
  };
  // Each expected item lists letter, id, assembly form, model name, path length and counter;
  // "s41:BRACKET:2:0" gives 's', 41, assembly form, "BRACKET", 2 and 0.
  const Case cases[] = {
      {u"s41", true, {u's', 41, false, u"", 0, 0}},
      {u"e-3", true, {u'e', -3, false, u"", 0, 0}},
      {u"s41:BRACKET:2:0", true, {u's', 41, true, u"BRACKET", 2, 0}},
      {u"q7:Bräcket::9", false, {}},                 // no path length
      {u"p7::0:12", true, {u'p', 7, true, u"", 0, 12}},  // a model without a name
      {u"s41:A:-1:0", true, {u's', 41, true, u"A", -1, 0}},  // read; a path of -1 levels is refused where used
      {u"s41:A:1000:0", true, {u's', 41, true, u"A", 1000, 0}},
      {u"", false, {}},
      {u"s", false, {}},
      {u"sx41", false, {}},
      {u"s41:A", false, {}},
      {u"s41:A:2", false, {}},
      {u"s41:A:2:0:1", false, {}},  // a counter is a number
      {u"s41:A:x:0", false, {}},
      {u"s2147483647", true, {u's', 2147483647, false, u"", 0, 0}},
      {u"s2147483648", false, {}},
      {u"s-2147483648", true, {u's', -2147483647 - 1, false, u"", 0, 0}},
      {u"s99999999999999999999999999999", false, {}},
      {u"s41:A:2:99999999999999999999", false, {}},
      {u"s4 1", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value.begin(), c.value.end()));
    const auto item = ss::ParseItemValue(c.value);
    ASSERT_EQ(item.has_value(), c.read);
    // A value refused as expected has no fields to compare.
    if (!item) continue;
    EXPECT_EQ(item->letter, c.item.letter);
    EXPECT_EQ(item->itemId, c.item.itemId);
    EXPECT_EQ(item->assemblyForm, c.item.assemblyForm);
    EXPECT_EQ(item->modelName, c.item.modelName);
    EXPECT_EQ(item->pathLength, c.item.pathLength);
    EXPECT_EQ(item->counter, c.item.counter);
  }
}

// A part-form name is "KVNS", the id, "_" and the selection; the assembly form puts a counter and
// a second "_" between id and selection, and the prefix must be upper case.
TEST(StoredSelectionFormat, NamesSplitAtTheirFirstOrSecondUnderscore) {
  struct Case {
    std::u16string name;
    bool assemblyForm;
    bool read;
    std::int32_t id;
    std::u16string selection;
  };
  const Case cases[] = {
      {u"KVNS41_FLANGE", false, true, 41, u"FLANGE"},
      {u"KVNS41_MY_SEL", false, true, 41, u"MY_SEL"},
      {u"KVNS41_0_MY_SEL", true, true, 41, u"MY_SEL"},
      {u"KVNS41_", false, true, 41, u""},
      {u"kvns41_FLANGE", false, false, 0, u""},
      {u"KVAC41_0_0_FLANGE", true, false, 0, u""},
      {u"KVNS41FLANGE", false, false, 0, u""},
      {u"KVNS41_FLANGE", true, false, 0, u""},  // the assembly form has a counter too
      {u"KVNSx_FLANGE", false, false, 0, u""},
      {u"KVNS_FLANGE", false, false, 0, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    // The flag picks the form, so one name can be read in one form and refused in the other.
    const auto name = ss::ParseItemParameterName(c.name, c.assemblyForm);
    ASSERT_EQ(name.has_value(), c.read);
    if (!name) continue;
    EXPECT_EQ(name->itemId, c.id);
    EXPECT_EQ(name->selectionName, c.selection);
  }
  // With no counter the name has only id and selection; PathParameterName puts the level before
  // the counter, so (41, 0, 1) gives "KVAC41_0_1_FLANGE".
  EXPECT_EQ(ss::ItemParameterName(41, std::nullopt, u"FLANGE"), u"KVNS41_FLANGE");
  EXPECT_EQ(ss::ItemParameterName(41, 1, u"FLANGE"), u"KVNS41_1_FLANGE");
  EXPECT_EQ(ss::PathParameterName(41, 0, 1, u"FLANGE"), u"KVAC41_0_1_FLANGE");
  EXPECT_EQ(ss::PathParameterName(41, 24, std::nullopt, u"FLANGE"), u"KVAC41_24_FLANGE");
  // A letter that names no item type maps to -2.
  EXPECT_EQ(ss::ItemTypeOf(u'x'), -2);
  // These four item types survive the trip to a letter and back.
  for (int type : {PRO_ITEM_EDGE, PRO_ITEM_SURFACE, PRO_ITEM_QUILT, PRO_ITEM_POINT})
    EXPECT_EQ(ss::ItemTypeOf(ss::LetterOf(type)), type);
  // A curve has no letter, so its letter is 0.
  EXPECT_EQ(ss::LetterOf(PRO_ITEM_CURVE), 0);
}

}  // namespace
