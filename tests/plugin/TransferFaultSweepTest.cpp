// Whole transfers with one injected fault each: a TOOLKIT call or a host
// operation fails at its first, middle or last call of the transfer, or the
// host cancels there. Whatever fails, a transfer either succeeds with every
// entity it made finished and linked and nothing missing against the run
// without a fault (unless the host was warned), or fails with the host model
// reset and nothing saved; a cancel always ends as a cancel.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PlugInFixture.h"
#include "host/ClassIds.h"
#include "model/ComponentQueue.h"
#include "platform/ClassRegistry.h"
#include "sim/creo/SampleBracket.h"
#include "sim/creo/SampleParts.h"
#include "sim/host/BodyTopology.h"
#include "tests/platform/TempFolder.h"

namespace {

using simhost::EventRecord;

constexpr int kVertexKind = 1;

struct Fixture {
  const char* name;
  std::function<sim::Model&()> build;
  simhost::SettingsValues settings;
};

simhost::SettingsValues SolidsSplit() {
  simhost::SettingsValues settings;
  settings.splitDisjointBodies = 1;
  return settings;
}

simhost::SettingsValues EveryKind() {
  simhost::SettingsValues settings;
  settings.transferSurfaceBodies = 1;
  settings.transferLineBodies = 1;
  settings.mixedBodyChoice = 14;  // solid, surface and line
  return settings;
}

// What a transfer left in the host: the entities linked into bodies, those
// made but never linked, and those carrying a key.
struct Shape {
  int bodies = 0, faces = 0, edges = 0, vertices = 0;
  int keyed = 0;
  std::vector<int> unlinked;

  bool Lacks(const Shape& whole) const {
    return bodies < whole.bodies || faces < whole.faces || edges < whole.edges || vertices < whole.vertices ||
           keyed < whole.keyed;
  }
};

// In the facet modes an edge's end vertex is made but not linked to it.
Shape ShapeOf(const simhost::Recording& recording, int mode) {
  Shape shape;
  for (const simhost::BuilderRecord& builder : recording.builders) {
    std::set<int> linked;
    for (const int body : simhost::BodiesOf(recording, builder.id)) {
      linked.insert(body);
      ++shape.bodies;
      const simhost::BodyTopology topology = simhost::TopologyOf(recording, body);
      for (const simhost::FaceTopology& face : topology.faces) linked.insert(face.id);
      linked.insert(topology.edges.begin(), topology.edges.end());
      linked.insert(topology.vertices.begin(), topology.vertices.end());
      shape.faces += static_cast<int>(topology.faces.size());
      shape.edges += static_cast<int>(topology.edges.size());
      shape.vertices += static_cast<int>(topology.vertices.size());
    }
    for (const int id : builder.entities) {
      const simhost::EntityRecord& entity = recording.entities[id - 1];
      if (entity.role != simhost::EntityRecord::Role::Entity) continue;
      if (!linked.count(id) && (mode == 0 || entity.kind != kVertexKind)) shape.unlinked.push_back(id);
      if (entity.reference) ++shape.keyed;
    }
  }
  return shape;
}

// One transfer of a model built once for the sweep: no failure armed, the
// model shown, a fresh host and a plug-in object initialised with the
// fixture's settings; the call counts of the session and the host are taken
// just before GetAssembly.
class SweepRun {
 public:
  SweepRun(sim::Model& model, const Fixture& fixture, int mode, const std::filesystem::path& root) {
    sim::Session::Get().Failures().Clear();
    ClearNameQueues();
    std::filesystem::remove(root / "C" / "out.json");
    sim::Session::Get().Show(model);
    EXPECT_EQ(CQXPlugInObject::Create(&plugIn), S_OK);
    EXPECT_EQ(Orv::Corelink::CoCreateInstance(CLSID_HostConnection, nullptr, CLSCTX_ALL, IidOf<HostConnection>(),
                                              connection.PutVoid()),
              S_OK);
    plugIn->SetHostConnection(connection);
    simhost::SettingsValues settings = fixture.settings;
    settings.geometryMode = mode;
    EXPECT_EQ(plugIn->Initialize(nullptr, InitStorage(settings, u"C:\\out.json").Get()), S_OK);
    creoBefore = sim::Session::Get().Failures().CallCounts();
    hostBefore = host.Faults().CallCounts();
    resetsBefore = host.Data().resets;
    eventsBefore = host.Data().events.size();
  }

  HRESULT Transfer() { return plugIn->GetAssembly(nullptr, nullptr); }

  // The calls of the transfer: what was counted after minus before.
  static std::map<std::string, int> Made(const std::map<std::string, int>& after,
                                         const std::map<std::string, int>& before) {
    std::map<std::string, int> made;
    for (const auto& [name, count] : after) {
      const auto found = before.find(name);
      const int earlier = found == before.end() ? 0 : found->second;
      if (count > earlier) made.emplace(name, count - earlier);
    }
    return made;
  }

  std::vector<std::u16string> NewTexts(EventRecord::Type type) const {
    std::vector<std::u16string> texts;
    for (std::size_t i = eventsBefore; i < host.Data().events.size(); ++i)
      if (host.Data().events[i].type == type) texts.push_back(host.Data().events[i].text);
    return texts;
  }

  simhost::Recorder host;
  ComPtr<CQXPlugInObject> plugIn;
  ComPtr<HostConnection> connection;
  std::map<std::string, int> creoBefore;
  std::map<std::string, int> hostBefore;
  int resetsBefore = 0;
  std::size_t eventsBefore = 0;
  // The cancel came once the output was being saved.
  bool cancelledWhileSaving = false;
};

// The first, middle and last of n calls.
std::set<int> CallsToHit(int n) { return {1, (n + 1) / 2, n}; }

class TransferFaultSweep : public ::testing::Test {
 protected:
  TempFolder folder_;

  // The run without a fault: its shape and its warnings, and the calls it made.
  struct Baseline {
    Shape shape;
    std::vector<std::u16string> warnings;
    std::map<std::string, int> creoCalls;
    std::map<std::string, int> hostCalls;
  };

  Baseline RunClean(sim::Model& model, const Fixture& fixture, int mode) {
    std::filesystem::create_directories(folder_.Path() / "C");
    SweepRun run(model, fixture, mode, folder_.Path());
    EXPECT_EQ(run.Transfer(), S_OK);
    Baseline baseline;
    baseline.shape = ShapeOf(run.host.Data(), mode);
    EXPECT_GT(baseline.shape.faces, 0) << "the fixture sends faces";
    EXPECT_TRUE(baseline.shape.unlinked.empty());
    baseline.warnings = run.NewTexts(EventRecord::Type::Warning);
    baseline.creoCalls = SweepRun::Made(sim::Session::Get().Failures().CallCounts(), run.creoBefore);
    baseline.hostCalls = SweepRun::Made(run.host.Faults().CallCounts(), run.hostBefore);
    return baseline;
  }

  // Failures the session and the host have answered so far.
  static int Injected(SweepRun& run) {
    return sim::Session::Get().Failures().Injected() + run.host.Faults().Injected();
  }

  // Runs the transfer with the fault armed by arm and checks how it ended.
  void Check(sim::Model& model, const Fixture& fixture, int mode, const Baseline& baseline, const std::string& fault, bool toolkit, bool cancels,
             const std::function<void(SweepRun&)>& arm) {
    SCOPED_TRACE(std::string(fixture.name) + " mode " + std::to_string(mode) + ": " + fault);
    SweepRun run(model, fixture, mode, folder_.Path());
    const int injectedBefore = Injected(run);
    arm(run);
    const HRESULT result = run.Transfer();
    const simhost::Recording& data = run.host.Data();
    // The run repeats the clean one up to the armed call, so the fault is met.
    if (!cancels) {
      EXPECT_GT(Injected(run), injectedBefore) << "the armed failure was never answered";
    }
    if (cancels && !run.cancelledWhileSaving) {
      EXPECT_EQ(result, E_ABORT);
    } else if (cancels) {
      EXPECT_EQ(result, S_OK) << "a cancel while the output is saved comes too late";
    } else if (result == E_ABORT) {
      ADD_FAILURE() << "a failure ended as a cancel";
    }
    if (SUCCEEDED(result)) {
      EXPECT_EQ(data.saves.size(), 1u);
      const Shape shape = ShapeOf(data, mode);
      EXPECT_TRUE(shape.unlinked.empty()) << shape.unlinked.size() << " entities made and never linked";
      if (shape.Lacks(baseline.shape)) {
        EXPECT_GT(run.NewTexts(EventRecord::Type::Warning).size(), baseline.warnings.size())
            << "the transfer lost entities without a word to the host: bodies " << shape.bodies << "/"
            << baseline.shape.bodies << ", faces " << shape.faces << "/" << baseline.shape.faces << ", edges "
            << shape.edges << "/" << baseline.shape.edges << ", vertices " << shape.vertices << "/"
            << baseline.shape.vertices << ", keys " << shape.keyed << "/" << baseline.shape.keyed;
      }
      return;
    }
    EXPECT_TRUE(data.saves.empty()) << "nothing is saved after a failure";
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "C" / "out.json"));
    EXPECT_GT(data.resets, run.resetsBefore) << "the host model is reset";
    // A failure of the session is told to the host; one of the host's own
    // operations the host answered itself.
    if (result != E_ABORT && toolkit) {
      EXPECT_FALSE(run.NewTexts(EventRecord::Type::Error).empty()) << "the host is told";
    }
  }

  void Sweep(const Fixture& fixture, int mode) {
    sim::Session::Reset();
    sim::Model& model = fixture.build();
    const Baseline baseline = RunClean(model, fixture, mode);
    for (const auto& entry : baseline.creoCalls) {
      const std::string& function = entry.first;
      const auto& calls = entry.second;
      // What only gives memory back can't change the transfer (and the
      // session keeps what a refused free would have released).
      if (function.ends_with("Free")) continue;
      for (const int k : CallsToHit(calls)) {
        Check(model, fixture, mode, baseline, function + " fails at call " + std::to_string(k), true, false, [&](SweepRun&) {
          sim::Session::Get().Failures().FailOnce(function, PRO_TK_GENERAL_ERROR, k);
        });
      }
    }
    for (const auto& entry : baseline.hostCalls) {
      const std::string& op = entry.first;
      const auto& calls = entry.second;
      for (const int k : CallsToHit(calls)) {
        Check(model, fixture, mode, baseline, op + " fails at call " + std::to_string(k), false, false, [&](SweepRun& run) {
          run.host.Faults().FailOnce(op, run.hostBefore[op] + k);
        });
        Check(model, fixture, mode, baseline, "a cancel in " + op + " at call " + std::to_string(k), false, true, [&](SweepRun& run) {
          run.host.Faults().OnCall(op, run.hostBefore[op] + k, [&run] {
            run.cancelledWhileSaving = run.host.Faults().Calls("HostModel::SaveToFile") > run.hostBefore["HostModel::SaveToFile"];
            run.plugIn->Cancel();
          });
        });
      }
    }
  }
};

const Fixture kFixtures[] = {
    {"two lumps, split", [] () -> sim::Model& { return sim::BuildTwoLumps(u"LUMPS"); }, SolidsSplit()},
    {"bracket, every kind", [] () -> sim::Model& { return sim::BuildBracket(u"bracket"); }, EveryKind()},
};

TEST_F(TransferFaultSweep, BrepTransfers) {
  for (const Fixture& fixture : kFixtures) Sweep(fixture, 0);
}

TEST_F(TransferFaultSweep, FacetedTransfers) {
  for (const Fixture& fixture : kFixtures) {
    Sweep(fixture, 1);
    Sweep(fixture, 2);
  }
}

}  // namespace
