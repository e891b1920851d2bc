// The visit rules every visit of the session follows.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "SessionFixture.h"

namespace {

// What one visit saw, and how its callbacks answer.
struct Probe {
  // These two vectors run in parallel, one entry for each item that reached the action, in visit
  // order.
  std::vector<int> visited;       // ids of the items the action got
  std::vector<ProError> statuses;  // the status the action got
  // Both callbacks get a call count, not an item id: the filter gets the number of filter calls
  // made before this one, and the action gets the item's position among the items the action has
  // been given.
  std::function<ProError(int index)> filter = [](int) { return PRO_TK_NO_ERROR; };
  std::function<ProError(int index)> action = [](int) { return PRO_TK_NO_ERROR; };
  int filtered = 0;
};

// Runs one kind of visit over a model with three items, by item index.
using VisitRunner = std::function<ProError(sim::Model&, Probe&, bool withFilter)>;

// The key and status are stored before the action answers. Its index is the item's place among the
// actions so far: if the filter skips the second item, the third item reaches the action with
// index 1.
ProError Record(int key, ProError status, void* data) {
  auto& probe = *static_cast<Probe*>(data);
  probe.visited.push_back(key);
  probe.statuses.push_back(status);
  return probe.action(static_cast<int>(probe.visited.size()) - 1);
}

// Features, dimensions and layers are keyed by their id.
template <class Item>
ProError ActionOf(Item* item, ProError status, void* data) {
  return Record(item->id, status, data);
}

// The item is ignored: the counter in the probe advances once for each filter call.
template <class Item>
ProError FilterOf(Item*, void* data) {
  auto& probe = *static_cast<Probe*>(data);
  return probe.filter(probe.filtered++);
}

// Parameters have no id: P0, P1, P2 are keyed by their digit.
ProError ParameterAction(ProParameter* p, ProError status, void* data) { return Record(p->name[1], status, data); }

// Parameters reuse the counting filter. Their action keys each parameter by the character code of
// its name's digit, so P0, P1 and P2 still sort in visit order.
ProError ParameterFilter(ProParameter* p, void* data) { return FilterOf(p, data); }

// A function-local static, built once. The names become the test instance names, and the order
// fixes indices 0 to 3 for the Range below.
const std::vector<std::pair<std::string, VisitRunner>>& Runners() {
  static const std::vector<std::pair<std::string, VisitRunner>> runners = {
      {"features",
       [](sim::Model& m, Probe& p, bool f) {
         // Passing nullptr when withFilter is false means every item goes straight to the action.
         return ProSolidFeatVisit(m.Handle(), ActionOf<ProFeature>, f ? FilterOf<ProFeature> : nullptr, &p);
       }},
      {"dimensions",
       [](sim::Model& m, Probe& p, bool f) {
         return ProSolidDimensionVisit(m.Handle(), false, ActionOf<ProDimension>,
                                       f ? FilterOf<ProDimension> : nullptr, &p);
       }},
      {"parameters",
       [](sim::Model& m, Probe& p, bool f) {
         // Parameters are visited through the model's modelitem. This visit takes its filter
         // before its action, the reverse of the other three.
         ProModelitem owner;
         ProMdlToModelitem(m.Handle(), &owner);
         return ProParameterVisit(&owner, f ? ParameterFilter : nullptr, ParameterAction, &p);
       }},
      {"layers",
       [](sim::Model& m, Probe& p, bool f) {
         return ProMdlLayerVisit(m.Handle(), ActionOf<ProLayer>, f ? FilterOf<ProLayer> : nullptr, &p);
       }},
  };
  return runners;
}

// Each instance runs every rule for the one kind of visit its parameter picks out of Runners.
class VisitRules : public SessionTest, public ::testing::WithParamInterface<std::size_t> {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    // Three items of each kind, so that a stop at the second item or a skip of one of them shows
    // in the counts.
    model_ = &sim::ModelBuilder::Part(u"three")
                  .Feature(u"F0", sim::kFeatureDatumPlane)
                  .Dimension(u"d0", 1)
                  .Feature(u"F1", sim::kFeatureDatumPlane)
                  .Dimension(u"d1", 2)
                  .Feature(u"F2", sim::kFeatureDatumPlane)
                  .Dimension(u"d2", 3)
                  .Parameter(u"P0", 1)
                  .Parameter(u"P1", 2)
                  .Parameter(u"P2", 3)
                  .Layer(u"L0", PRO_LAYER_DISPLAY_SHOWN, {})
                  .Layer(u"L1", PRO_LAYER_DISPLAY_SHOWN, {})
                  .Layer(u"L2", PRO_LAYER_DISPLAY_SHOWN, {})
                  .Build();
  }
  // The parameter indexes Runners, so it must stay below the runner count.
  ProError Run(Probe& probe, bool withFilter) { return Runners()[GetParam()].second(*model_, probe, withFilter); }

  sim::Model* model_ = nullptr;
};

TEST_P(VisitRules, VisitsEveryItemInOrderWithStatusZero) {
  Probe probe;
  EXPECT_EQ(Run(probe, false), PRO_TK_NO_ERROR);
  EXPECT_EQ(probe.visited.size(), 3u);
  EXPECT_TRUE(std::is_sorted(probe.visited.begin(), probe.visited.end()));
  EXPECT_EQ(probe.statuses, (std::vector<ProError>{0, 0, 0}));
}

TEST_P(VisitRules, FilterContinueSkipsAndOtherAnswersReachTheAction) {
  Probe probe;
  // The filter answers CONTINUE on its second call, so the second item is skipped. It answers
  // E_FOUND on its third call, and that answer reaches the action as the third item's status,
  // giving statuses {0, E_FOUND}.
  probe.filter = [](int i) { return i == 1 ? PRO_TK_CONTINUE : i == 2 ? PRO_TK_E_FOUND : PRO_TK_NO_ERROR; };
  EXPECT_EQ(Run(probe, true), PRO_TK_NO_ERROR);
  EXPECT_EQ(probe.visited.size(), 2u);
  EXPECT_EQ(probe.statuses, (std::vector<ProError>{PRO_TK_NO_ERROR, PRO_TK_E_FOUND}));
}

TEST_P(VisitRules, NonZeroActionEndsTheVisitAndIsItsResult) {
  // CONTINUE stops the visit when the action returns it, unlike the filter, and 7 stands for any
  // other non-zero value. The action returns the stop value for the second item, so exactly two
  // items are visited.
  for (ProError stop : {PRO_TK_USER_ABORT, PRO_TK_PICK_ABOVE, PRO_TK_CONTINUE, 7}) {
    Probe probe;
    probe.action = [stop](int i) { return i == 1 ? stop : PRO_TK_NO_ERROR; };
    EXPECT_EQ(Run(probe, false), stop);
    EXPECT_EQ(probe.visited.size(), 2u) << "stop " << stop;
  }
}

TEST_P(VisitRules, FilterPassingNothingGivesNotFound) {
  Probe probe;
  // Skipping every item gives the same result as a visit of nothing.
  probe.filter = [](int) { return PRO_TK_CONTINUE; };
  EXPECT_EQ(Run(probe, true), PRO_TK_E_NOT_FOUND);
  EXPECT_TRUE(probe.visited.empty());
}

// The Range is half-open, so 0 to 4 covers the four runners.
INSTANTIATE_TEST_SUITE_P(EveryVisit, VisitRules, ::testing::Range<std::size_t>(0, 4),
                         [](const auto& info) { return Runners()[info.param].first; });

TEST_F(SessionTest, VisitOfNothingGivesNotFoundAndABadHandleIsRefused) {
  sim::Model& empty = sim::ModelBuilder::Part(u"empty").Build();
  Probe probe;
  // An empty model with a valid action gives NOT_FOUND. A null action or a null handle is refused
  // as BAD_INPUTS.
  EXPECT_EQ(ProSolidFeatVisit(empty.Handle(), ActionOf<ProFeature>, nullptr, &probe), PRO_TK_E_NOT_FOUND);
  EXPECT_EQ(ProSolidFeatVisit(empty.Handle(), nullptr, nullptr, &probe), PRO_TK_BAD_INPUTS);
  EXPECT_EQ(ProSolidFeatVisit(nullptr, ActionOf<ProFeature>, nullptr, &probe), PRO_TK_BAD_INPUTS);
}

TEST_F(SessionTest, ActionMayChangeTheModelDuringItsVisit) {
  sim::Model& part = sim::ModelBuilder::Part(u"p").Parameter(u"A", 1).Parameter(u"B", 2).Build();
  ProModelitem owner;
  ASSERT_EQ(ProMdlToModelitem(part.Handle(), &owner), PRO_TK_NO_ERROR);
  // Each parameter deletes itself from inside the visit. The visit still finishes with NO_ERROR
  // and leaves none behind, so it must survive removal of the item it is on.
  auto deleteIt = [](ProParameter* p, ProError, void*) { return ProParameterDelete(p); };
  EXPECT_EQ(ProParameterVisit(&owner, nullptr, deleteIt, nullptr), PRO_TK_NO_ERROR);
  EXPECT_TRUE(part.Parameters().Items().empty());
}

}  // namespace
