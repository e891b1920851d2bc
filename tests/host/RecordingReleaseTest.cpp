// The recording host releases what a transfer made when the transfer after
// the next one starts: the entity table, the builders' lists and the saved
// text stay at two transfers' worth however many transfers run, while the
// references of geometry the host still holds stay readable.
#include <gtest/gtest.h>

#include <stdexcept>

#include "host/ClassIds.h"
#include "host/HostAssemblyPart.h"
#include "host/HostEntity.h"
#include "host/HostModel.h"
#include "host/HostPart.h"
#include "sim/host/HostInput.h"
#include "sim/host/Recorder.h"
#include "tests/host/HostTestSupport.h"

namespace {

using hosttest::Create;

// One transfer as the module makes it: a root part, then for each name a
// part with a body keyed by the name and the transfer's number and linked to
// a face, or (unchanged) a part without geometry; saved, then the host
// model reset. Returns the body ids, in the order of the names.
std::vector<int> Transfer(HostModel* model, int number, const std::vector<std::u16string>& sent,
                          const std::vector<std::u16string>& unchanged = {}) {
  std::vector<int> bodies;
  ComPtr<HostAssemblyPart> root;
  EXPECT_EQ(model->CreatePart(root.Put()), S_OK);
  for (const std::u16string& name : sent) {
    const std::string key = std::string(name.begin(), name.end()) + std::to_string(number);
    ComPtr<HostEntity> body;
    hosttest::PartWithBody(model, root.Get(), name.c_str(), key.c_str(), &body, true);
    LONG id = 0;
    EXPECT_EQ(body->GetId(&id), S_OK);
    bodies.push_back(static_cast<int>(id));
  }
  for (const std::u16string& name : unchanged) hosttest::PartWithoutGeometry(model, root.Get(), name.c_str());
  EXPECT_EQ(model->SaveToFile(BstrHolder(u"C:\\out.json"), 0, 1), S_OK);
  EXPECT_EQ(model->Reset(), S_OK);
  return bodies;
}

bool Released(const simhost::Recorder& host, int entity) {
  try {
    host.Entity(entity);
    return false;
  } catch (const std::out_of_range&) {
    return true;
  }
}

TEST(RecordingRelease, RepeatedTransfersKeepTwoTransfersWorth) {
  hosttest::DriveFolder drive;
  simhost::Recorder host;
  auto model = Create<HostModel>(CLSID_HostModel);
  std::vector<std::vector<int>> bodies;
  std::vector<std::size_t> tableSizes;
  for (int number = 1; number <= 5; ++number) {
    bodies.push_back(Transfer(model.Get(), number, {u"BLOCK"}));
    tableSizes.push_back(host.Data().entities.size());
  }
  // Each transfer made a body, a face and their link: the table holds the
  // last two transfers' from the third transfer on.
  EXPECT_EQ(tableSizes, (std::vector<std::size_t>{3, 6, 6, 6, 6}));
  for (int t = 0; t < 3; ++t) EXPECT_TRUE(Released(host, bodies[t][0])) << "transfer " << t + 1;
  EXPECT_EQ(host.Key(bodies[3][0]), "BLOCK4");
  EXPECT_EQ(host.Key(bodies[4][0]), "BLOCK5");
  const simhost::PartRecord* last = host.FindPart(u"BLOCK");
  ASSERT_TRUE(last);
  EXPECT_EQ(host.Topology(host.Bodies(*last).at(0)).faces.size(), 1u) << "the last transfer stays whole";

  const auto& saves = host.Data().saves;
  ASSERT_EQ(saves.size(), 5u);
  for (int s = 0; s < 3; ++s) EXPECT_TRUE(saves[s].json.empty()) << "save " << s + 1;
  EXPECT_NE(saves[3].json.find("\"BLOCK4\""), std::string::npos);
  EXPECT_NE(saves[4].json.find("\"BLOCK5\""), std::string::npos);
}

// A part passed as unchanged keeps the geometry the host held: its
// references stay readable for the next refresh's input however many
// transfers passed it on, while geometry sent again is released.
TEST(RecordingRelease, HeldGeometryKeepsItsReferences) {
  hosttest::DriveFolder drive;
  simhost::Recorder host;
  auto model = Create<HostModel>(CLSID_HostModel);
  const std::vector<int> first = Transfer(model.Get(), 1, {u"A", u"B"});
  for (int number = 2; number <= 4; ++number) Transfer(model.Get(), number, {u"B"}, {u"A"});

  EXPECT_EQ(host.Key(first[0]), "A1") << "held through three transfers that passed it as unchanged";
  EXPECT_TRUE(Released(host, first[1])) << "sent again since";
  const simhost::HostInput input = simhost::InputFrom(host.Data(), host.Data().model);
  ASSERT_TRUE(input.parts.empty()) << "nothing made in the new host model yet";
  const simhost::HostInput last = simhost::InputFrom(host.Data(), host.Data().saves.back().model);
  ASSERT_EQ(last.names.entries.size(), 2u);
  ASSERT_EQ(last.names.entries[1].first, u"A") << "sent after B";
  const simhost::PartStream& a = last.parts.at(1).second;
  ASSERT_EQ(a.references.size(), 1u);
  EXPECT_EQ(a.references[0].key, "A1");
  EXPECT_EQ(a.references[0].number, first[0]);
  const simhost::PartStream& b = last.parts.at(0).second;
  ASSERT_EQ(b.references.size(), 1u);
  EXPECT_EQ(b.references[0].key, "B4");
}

// Forgetting the transfers leaves the host as no transfer had reached it:
// the next transfer's records are numbered as the first one's were, and
// they are all the host holds.
TEST(RecordingRelease, ForgottenTransfersLeaveOnlyTheNextOne) {
  hosttest::DriveFolder drive;
  simhost::Recorder host;
  auto model = Create<HostModel>(CLSID_HostModel);
  const std::vector<int> first = Transfer(model.Get(), 1, {u"A", u"B"});
  const std::size_t firstParts = host.Data().parts.size();
  // A held through transfers that released B's earlier geometry.
  for (int number = 2; number <= 4; ++number) Transfer(model.Get(), number, {u"B"}, {u"A"});

  host.Data().ForgetTransfers();
  const std::vector<int> again = Transfer(model.Get(), 5, {u"A", u"B"});
  EXPECT_EQ(again, first);
  EXPECT_EQ(host.Key(again[0]), "A5");
  EXPECT_EQ(host.Key(again[1]), "B5");
  EXPECT_EQ(host.Data().entities.size(), 6u);
  EXPECT_EQ(host.Data().parts.size(), firstParts);
  ASSERT_EQ(host.Data().saves.size(), 1u);
  const simhost::HostInput input = simhost::InputFrom(host.Data(), host.Data().saves.back().model);
  ASSERT_EQ(input.parts.size(), 2u);
  for (int p = 0; p < 2; ++p) {
    const simhost::PartStream& part = input.parts.at(p).second;
    ASSERT_EQ(part.references.size(), 1u);
    EXPECT_EQ(part.references[0].number, again[p]);
  }
}

}  // namespace
