// Whole sessions in geometry mode 0, as the host runs them, on the built-in
// sample and on STEP parts: what the host saved holds, per body, the faces,
// edges and vertices OpenCASCADE counts in the same shapes (after the
// session's split of closed faces), each face of its surface's entity kind,
// and a reference key on every entity.
// First: their Handle() members are also the name of an OpenCASCADE macro.
#include "plugin/CQXPlugInObject.h"
#include "sim/creo/Model.h"

#include <BRepAdaptor_Surface.hxx>
#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Torus.hxx>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "PartSession.h"
#include "host/ClassIds.h"
#include "platform/ClassRegistry.h"
#include "platform/PathMapping.h"
#include "platform/TextConversion.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/GeomModelState.h"
#include "sim/creo/ImportedFeatureStep.h"
#include "sim/creo/ModelBuilder.h"
#include "sim/creo/Session.h"
#include "sim/creo/SessionStepRules.h"
#include "sim/creo/UnitSystem.h"
#include "sim/host/HostStorage.h"
#include "sim/host/HostStreams.h"
#include "sim/host/Recorder.h"
#include "sim/step/parent/ReadStepFile.h"
#include "tests/common/OneShellSolid.h"
#include "tests/common/UniqueTempFolder.h"
#include "tools/session/SessionModel.h"
#include "tools/session/SessionRun.h"

namespace {

using nlohmann::json;

// A STEP file's part in the session, shown as the active model.
sim::Model& OpenStepPart(const std::string& path) {
  // Resets the session first so that each case starts from an empty one. It then reads the file
  // with the session's STEP rules, takes the root product and builds a part in the document's
  // length unit.
  sim::Session::Reset();
  const simstep::StepDocument document = simstep::ReadStepFile(path, sim::SessionStepRules());
  const simstep::StepProduct& part = document.products[document.root];
  sim::ModelBuilder builder = sim::ModelBuilder::Part(part.name);
  builder.Units(sim::UnitSystem::ForLengthUnit(document.lengthUnit));
  int n = 0;
  for (const simstep::StepFeature& feature : part.features) {
    // `n` counts every feature, named or not, so the letter follows the feature's position. A
    // third feature without a name becomes IMPORTC even when the first two had names.
    const std::u16string unnamed = u"IMPORT" + std::u16string(1, static_cast<char16_t>(u'A' + n++));
    builder.Feature(feature.name.empty() ? unnamed : feature.name, sim::kFeatureProtrusion,
                    sim::ImportedFeatureStep(feature));
  }
  // Building alone does not make the part active; `Show` does, and `TransferActiveModel` transfers
  // only the active model.
  sim::Model& model = builder.Build();
  sim::Session::Get().Show(model);
  return model;
}

sim::Model& OpenSample(const char* name) {
  // `OpenSessionModel` returns an empty string on success. The model is then taken from the
  // current window rather than from the call.
  EXPECT_EQ(session::OpenSessionModel(std::string("sample:") + name), "");
  sim::Model* model = nullptr;
  sim::Session::Get().WindowModel(sim::Session::Get().CurrentWindow(), &model);
  return *model;
}

// The whole transfer of the active model; the host part of its geometry as
// the host saved it.
json TransferActiveModel(const simhost::SettingsValues& settings, HRESULT& result) {
  // The recorder gathers what the host saves, so it must live until the saves are read below. The
  // steps run in a fixed order: connect, initialize with the settings stream, ask for the active
  // document, transfer it, terminate.
  simhost::Recorder host;
  ComPtr<CQXPlugInObject> plugIn;
  EXPECT_EQ(CQXPlugInObject::Create(&plugIn), S_OK);
  ComPtr<HostConnection> connection;
  EXPECT_EQ(Orv::Corelink::CoCreateInstance(CLSID_HostConnection, nullptr, CLSCTX_ALL, IidOf<HostConnection>(),
                                            connection.PutVoid()),
            S_OK);
  plugIn->SetHostConnection(connection);
  // A fresh folder per call keeps parallel runs from writing into each other's output.
  const std::filesystem::path folder = MakeUniqueTempFolder("qx-e2e-brep-");
  const std::filesystem::path output = folder / "brep.json";
  simhost::Initialize2 stream;
  stream.outputFile = platform::ToWindowsPath(output.string());
  stream.settings = settings;
  const ComPtr<IStorage> init =
      simhost::MakeHostStorage({{u"Initialize2", simhost::WriteInitialize2(stream, simhost::ByteOrder::Little)}});
  EXPECT_EQ(plugIn->Initialize(nullptr, init.Get()), S_OK);
  BstrHolder document;
  plugIn->ActiveDocument(document.Put());
  result = plugIn->GetAssembly(document, nullptr);
  plugIn->Terminate();
  // The folder goes before the result is read because the saved JSON is taken from the recorder,
  // not from the file.
  std::filesystem::remove_all(folder);
  // If nothing was saved, this returns a null JSON value, and the caller's lookups then fail the
  // test. Otherwise it returns the first child of the first saved part.
  if (host.Data().saves.empty()) return json();
  const json saved = json::parse(host.Data().saves.back().json);
  return saved["parts"].at(0)["children"].at(0);
}

struct Counts {
  int faces = 0;
  int edges = 0;
  int vertices = 0;
  // The defaulted ordering compares faces, then edges, then vertices. It is what lets `Counts` sit
  // in the multisets below.
  auto operator<=>(const Counts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
  return out << "{" << c.faces << " faces, " << c.edges << " edges, " << c.vertices << " vertices}";
}

// Each map keeps a shape once, so a face or edge shared between shells counts once. Degenerate
// edges, such as those at a sphere's poles, are skipped. Vertices are gathered only through the
// edges that remain.
Counts OccCounts(const TopoDS_Shape& shape) {
  TopTools_IndexedMapOfShape faces, edges, vertices;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  TopExp::MapShapes(shape, TopAbs_EDGE, edges);
  Counts counts;
  counts.faces = faces.Extent();
  for (int i = 1; i <= edges.Extent(); ++i) {
    if (BRep_Tool::Degenerated(TopoDS::Edge(edges(i)))) continue;
    ++counts.edges;
    TopExp::MapShapes(edges(i), TopAbs_VERTEX, vertices);
  }
  counts.vertices = vertices.Extent();
  return counts;
}

// A host face is a piece of a surface for each outer loop it holds.
Counts HostCounts(const json& body) {
  // Only loops of kind 2 are counted as faces. A face with `loopKinds` [2, 1, 1] counts as one
  // face, and one with [2, 2] counts as two.
  Counts counts;
  for (const json& face : body["faces"])
    for (int kind : face["loopKinds"]) counts.faces += kind == 2;
  counts.edges = static_cast<int>(body["edges"].size());
  counts.vertices = static_cast<int>(body["vertices"].size());
  return counts;
}

// The entity kind of a face on the surface.
int KindOf(const TopoDS_Face& face) {
  const BRepAdaptor_Surface surface(face);
  switch (surface.GetType()) {
    case GeomAbs_Plane: return 32;
    case GeomAbs_Cylinder: return 64;
    case GeomAbs_Cone: return 128;
    case GeomAbs_Sphere: return 256;
    // A torus whose major radius is at most 1e-6 is reported with the sphere's kind, 256.
    // B-spline, revolution and extrusion surfaces fall to 1024.
    case GeomAbs_Torus: return surface.Torus().MajorRadius() > 1e-6 ? 512 : 256;
    default: return 1024;
  }
}

struct Expected {
  std::multiset<Counts> solids;
  std::multiset<Counts> sheets;
  std::map<std::string, int> kinds;  // face key without a piece's suffix -> kind
};

Expected ExpectedOf(sim::Model& model, const std::string& name, bool split) {
  const sim::GeomModelState& geometry = model.Geometry().State();
  Expected expected;
  // When split, each solid found in the geometry gives its own counts. When not, the whole solid
  // counts once, and only if it exists.
  if (split) {
    for (TopExp_Explorer it(geometry.solid, TopAbs_SOLID); it.More(); it.Next())
      expected.solids.insert(OccCounts(it.Current()));
  } else if (!geometry.solid.IsNull()) {
    expected.solids.insert(OccCounts(geometry.solid));
  }
  for (const TopoDS_Shape& quilt : geometry.quiltShapes) expected.sheets.insert(OccCounts(quilt));
  // Keys are the part name followed by the surface id, for example `KINDS` and 7 give `KINDS7`.
  // The kind comes from the surface's first face; `at(0)` throws if the surface has no faces.
  auto addKinds = [&](const std::vector<ProSurfaceObject*>& surfaces) {
    for (const ProSurfaceObject* surface : surfaces)
      expected.kinds[name + std::to_string(surface->id)] = KindOf(surface->faces.at(0));
  };
  addKinds(geometry.solidSurfaces);
  for (const ProQuiltObject* quilt : geometry.quilts) addKinds(quilt->surfaces);
  return expected;
}

// The kind expected of a face by its key: the surface's own key, or for a
// piece of a split surface the longest surface key it begins with.
int ExpectedKind(const Expected& expected, const std::string& key) {
  std::size_t longest = 0;
  int kind = 0;
  for (const auto& [surfaceKey, surfaceKind] : expected.kinds) {
    // Only keys that are a prefix of the face key count, and the longest one wins. For a face key
    // `KINDS12_1`, both `KINDS1` and `KINDS12` match, and `KINDS12` is chosen. With no match the
    // result is 0.
    if (key.rfind(surfaceKey, 0) != 0 || surfaceKey.size() <= longest) continue;
    longest = surfaceKey.size();
    kind = surfaceKind;
  }
  return kind;
}

void ExpectKeys(const json& body) {
  // Every body and every face, edge and vertex of it must carry a non-empty key.
  EXPECT_FALSE(body.value("key", "").empty()) << "body " << body["id"];
  for (const char* list : {"faces", "edges", "vertices"})
    for (const json& entity : body[list]) EXPECT_FALSE(entity.value("key", "").empty()) << list << " " << entity["id"];
}

TEST(BrepSession, BodiesFacesEdgesAndVerticesAsOpenCascadeCountsThem) {
  struct Case {
    const char* name;
    std::function<sim::Model&()> open;
    std::string partName;
    bool split;
  };
  // Each case holds a function rather than a model, so its part is opened anew when the case runs,
  // after the previous case's transfer.
  const auto step = [](const char* file) { return [file]() -> sim::Model& { return OpenStepPart(DataFile(file)); }; };
  const auto sample = [](const char* name) { return [name]() -> sim::Model& { return OpenSample(name); }; };
  const Case cases[] = {
      {"the sample", sample("bracket"), "bracket", false},
      {"the sample, split", sample("bracket"), "bracket", true},
      {"surface kinds", step("brep-surface-kinds.step"), "KINDS", false},
      {"surface kinds, split", step("brep-surface-kinds.step"), "KINDS", true},
      {"a solid with a void", step("brep-hollow.step"), "HOLLOW", false},
      {"a solid with a void, split", step("brep-hollow.step"), "HOLLOW", true},
      {"faces with several holes in a solid and a quilt", step("brep-plate-sheet.step"), "PLATESHEET", false},
      {"disjoint solids and a quilt", step("part-two-bodies-inch.step"), "TWOBODY", false},
      {"disjoint solids and a quilt, split", step("part-two-bodies-inch.step"), "TWOBODY", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Model& model = c.open();
    simhost::SettingsValues settings;
    // Both solid and surface bodies are transferred. Only splitting differs between the paired
    // cases.
    settings.transferSolidBodies = 1;
    settings.transferSurfaceBodies = 1;
    settings.mixedBodyChoice = 5;
    settings.splitDisjointBodies = c.split ? 1 : 0;
    HRESULT result = E_FAIL;
    const json part = TransferActiveModel(settings, result);
    ASSERT_EQ(result, S_OK);
    // The expectation is taken from the model's geometry after the transfer, so it reflects the
    // model the session actually sent.
    const Expected expected = ExpectedOf(model, c.partName, c.split);

    std::multiset<Counts> solids, sheets;
    for (const json& body : part["bodies"]) {
      (body["kind"] == 8 ? solids : sheets).insert(HostCounts(body));
      ExpectKeys(body);
      for (const json& face : body["faces"]) {
        const std::string key = face.value("key", "");
        EXPECT_EQ(face["kind"], ExpectedKind(expected, key)) << key;
      }
    }
    // Multisets make the comparison independent of the order in which the host saved the bodies.
    EXPECT_EQ(solids, expected.solids);
    EXPECT_EQ(sheets, expected.sheets);
    // Split, every piece of a surface is a face of its own.
    if (c.split) {
      for (const json& body : part["bodies"])
        for (const json& face : body["faces"]) EXPECT_EQ(std::count(face["loopKinds"].begin(), face["loopKinds"].end(), 2), 1);
    }
  }
}

TEST(BrepSession, TheToolsOwnRunSendsTheSamplesSolid) {
  // Default options with only the output set make the tool open its own default model. The summary
  // is compared with OpenCASCADE's counts of the shown model's solid.
  session::SessionOptions options;
  const std::filesystem::path folder = MakeUniqueTempFolder("qx-e2e-brep-tool-");
  options.output = (folder / "session.json").string();
  QuietObserver quiet;
  const session::SessionResult result = session::RunSession(options, quiet);
  // The folder is removed before the assertions, so a failing run still leaves nothing behind.
  std::filesystem::remove_all(folder);
  ASSERT_TRUE(result.error.empty()) << result.error;
  EXPECT_EQ(result.hr, S_OK);
  ASSERT_TRUE(result.summary);
  EXPECT_EQ(result.summary->bodies, 1);
  sim::Model* bracket = nullptr;
  sim::Session::Get().WindowModel(sim::Session::Get().CurrentWindow(), &bracket);
  ASSERT_TRUE(bracket);
  const Counts expected = OccCounts(bracket->Geometry().State().solid);
  EXPECT_EQ(result.summary->faces, expected.faces);
  EXPECT_EQ(result.summary->edges, expected.edges);
  EXPECT_EQ(result.summary->vertices, expected.vertices);
}

// A solid whose one shell holds three sets of faces that share no edge is
// three bodies when disjoint bodies are split, and one body of all its faces
// when not.
TEST(BrepSession, EachConnectedSetOfFacesOfAShellIsABodyOfItsOwn) {
  for (const bool split : {true, false}) {
    SCOPED_TRACE(split ? "split" : "whole");
    // Reset in each iteration so that the part from the split run does not stay in the session for
    // the whole run.
    sim::Session::Reset();
    sim::Model& part = PartIncluding(u"PIECES", OneShellSolid({{{0, 0, 0}, 10}, {{20, 0, 0}, 4}, {{30, 0, 0}, 4}}));
    sim::Session::Get().Show(part);
    simhost::SettingsValues settings;
    settings.transferSolidBodies = 1;
    settings.splitDisjointBodies = split ? 1 : 0;
    HRESULT result = E_FAIL;
    const json host = TransferActiveModel(settings, result);
    ASSERT_EQ(result, S_OK);
    std::vector<int> faces;
    for (const json& body : host["bodies"]) {
      EXPECT_EQ(body["kind"], 8);
      faces.push_back(HostCounts(body).faces);
    }
    // The test expects six faces for each of the three connected sets when split, and all eighteen
    // in one body when not, in the host's body order.
    const std::vector<int> expected = split ? std::vector<int>{6, 6, 6} : std::vector<int>{18};
    EXPECT_EQ(faces, expected);
  }
}

}  // namespace
