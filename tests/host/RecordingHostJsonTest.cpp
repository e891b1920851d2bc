// The host model a small hand-built transfer leaves, as SaveToFile writes it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

#include "host/ClassIds.h"
#include "host/HostAssemblyPart.h"
#include "host/HostConnection.h"
#include "host/HostDoubleList.h"
#include "host/HostEntity.h"
#include "host/HostGeometryBuilder.h"
#include "host/HostItem.h"
#include "host/HostMatrix3.h"
#include "host/HostMatrix4.h"
#include "host/HostModel.h"
#include "host/HostParameter.h"
#include "host/HostPart.h"
#include "host/HostPoint.h"
#include "platform/VariantHolder.h"
#include "sim/common/MemoryShortage.h"
#include "sim/host/Recorder.h"
#include "tests/host/HostTestSupport.h"

namespace {

using hosttest::Create;

// Creates an entity from its kind and number lists; a key is stored with its terminating zero, so
// "BLOCK" is sent as six bytes, and without a key no reference is set (vertex 6 is saved with no
// "key").
ComPtr<HostEntity> Make(HostGeometryBuilder* builder, LONG kind, std::vector<LONG> ints, std::vector<double> reals,
                        const char* key = nullptr) {
  ComPtr<HostEntity> entity;
  EXPECT_EQ(builder->CreateEntity(kind, static_cast<LONG>(ints.size()), ints.data(), static_cast<LONG>(reals.size()),
                                  reals.data(), nullptr, entity.Put()),
            S_OK);
  if (key) {
    const std::string bytes(key, std::strlen(key) + 1);  // the key form ends in a zero byte
    EXPECT_EQ(entity->SetReference(static_cast<LONG>(bytes.size()), reinterpret_cast<const BYTE*>(bytes.data())), S_OK);
  }
  return entity;
}

// Joins child to parent through FinishEntity under the given context, sense and relation; the link
// object it returns is dropped.
void Link(HostGeometryBuilder* builder, HostEntity* parent, HostEntity* child, HostEntity* context, LONG sense,
          LONG relation) {
  ComPtr<HostEntity> link;
  EXPECT_EQ(builder->FinishEntity(parent, child, context, sense, relation, link.Put(), 1), S_OK);
}

// The id the builder assigned; 0 stays if GetId fails.
LONG IdOf(HostEntity* entity) {
  LONG id = 0;
  EXPECT_EQ(entity->GetId(&id), S_OK);
  return id;
}

// A part whose one solid body has one face bounded by one loop of two edges
// between two vertices, with a name, a transform, an inertia, a parameter, a
// body name, a coordinate system item and the events of its transfer.
class HostJsonTest : public ::testing::Test {
 protected:
  // Builds the model in one fixed order; pass save = false when the test makes its own SaveToFile
  // call later.
  void Build(bool save = true) {
    auto model = Create<HostModel>(CLSID_HostModel);
    ComPtr<HostAssemblyPart> root;
    // The root comes from CreatePart, saved as part id 1 with "made": "CreatePart".
    ASSERT_EQ(model->CreatePart(root.Put()), S_OK);
    ASSERT_EQ(root->SetName(BstrHolder(u"BLOCK")), S_OK);

    ComPtr<HostGeometryBuilder> builder = Create<HostGeometryBuilder>(CLSID_HostGeometryBuilder);
    ASSERT_TRUE(builder);

    // Ids follow creation order across Make and AddChild, so reordering these lines changes every
    // id in the expected JSON.
    auto body = Make(builder.Get(), 8, {}, {}, "BLOCK");
    ComPtr<HostEntity> bodyItem, loop;
    ASSERT_EQ(builder->AddChild(body.Get(), 0, bodyItem.Put(), 1), S_OK);
    auto face = Make(builder.Get(), 32, {1}, {0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1}, "BLOCK41");
    ASSERT_EQ(builder->AddChild(face.Get(), 2, loop.Put(), 1), S_OK);
    auto v0 = Make(builder.Get(), 1, {}, {0, 0, 0}, "BLOCK-7");
    auto v1 = Make(builder.Get(), 1, {}, {1, 0, 0});
    auto e0 = Make(builder.Get(), 2048, {0}, {0, 0, 0, 1, 0, 0, 0, 1}, "BLOCK7");
    auto e1 = Make(builder.Get(), 2048, {0}, {1, 0, 0, 0, 0, 0, 0, 1}, "BLOCK8");
    // e0 runs from v0 to v1 and e1 back from v1 to v0, which gives the saved vertex lists [5, 6]
    // and [6, 5].
    Link(builder.Get(), e0.Get(), v0.Get(), nullptr, 1, 16);
    Link(builder.Get(), e0.Get(), v1.Get(), nullptr, 1, 16);
    Link(builder.Get(), e1.Get(), v1.Get(), nullptr, 1, 16);
    Link(builder.Get(), e1.Get(), v0.Get(), nullptr, 1, 16);
    // Both edges reach the face through the loop, in the order linked, giving the single loop [7,
    // 8].
    Link(builder.Get(), face.Get(), e0.Get(), loop.Get(), 1, 0);
    Link(builder.Get(), face.Get(), e1.Get(), loop.Get(), 0, 0);
    // The face joins the body through bodyItem, the child AddChild made for the body.
    Link(builder.Get(), body.Get(), face.Get(), bodyItem.Get(), 1, 0);
    // The body is ended before Complete closes the build; only then is the body's id read.
    ASSERT_EQ(builder->EndBody(), S_OK);
    ASSERT_EQ(builder->Complete(3), S_OK);
    // Kept for the named selection below, which names the body by this id (1).
    bodyId_ = IdOf(body.Get());

    ComPtr<HostPart> part;
    // The part made here is saved as child id 2 with "made": "AttachGeometry".
    ASSERT_EQ(model->AttachGeometry(root.Get(), builder.Get(), part.Put()), S_OK);
    ASSERT_EQ(part->SetName(BstrHolder(u"BLOCK")), S_OK);
    ASSERT_EQ(part->SetDocumentName(BstrHolder(u"block.prt")), S_OK);
    ASSERT_EQ(part->SetUnitSystem(2), S_OK);

    auto matrix = Create<HostMatrix4>(CLSID_HostMatrix4);
    // The module gives (column, row, m[row][column]); the origin (10, 20, 30) sits in row 3.
    for (LONG c = 0; c < 4; ++c)
      for (LONG r = 0; r < 4; ++r) ASSERT_EQ(matrix->SetElement(c, r, r == 3 ? 10.0 * (c + 1) : (r == c)), S_OK);
    // Replaces the 40 the loop put at (3, 3) with 1.
    ASSERT_EQ(matrix->SetElement(3, 3, 1), S_OK);
    ASSERT_EQ(part->SetTransform(matrix.Get()), S_OK);
    ComPtr<HostPoint> centre;
    // Identity rotation plus the origin moves (0.5, 0, 0) to (10.5, 20, 30), the saved centre of
    // gravity.
    ASSERT_EQ(matrix->TransformPoint(0.5, 0, 0, 1, centre.Put()), S_OK);
    ASSERT_EQ(part->SetCentreOfGravity(centre.Get()), S_OK);
    auto inertia = Create<HostMatrix3>(CLSID_HostMatrix3);
    // Only two elements are set: (2, 0) lands at index 2*3+0 = 6 of the nine saved values, and
    // every unset element is saved as null.
    ASSERT_EQ(inertia->SetElement(0, 0, 2), S_OK);
    ASSERT_EQ(inertia->SetElement(2, 0, -1), S_OK);
    ASSERT_EQ(part->SetInertia(inertia.Get()), S_OK);
    ASSERT_EQ(part->SetVolume(0.25), S_OK);

    auto parameter = Create<HostParameter>(CLSID_HostParameter);
    ASSERT_EQ(parameter->SetName(BstrHolder(u"d1")), S_OK);
    // Only the fields set here appear in the saved parameter, besides "assembly": false.
    ASSERT_EQ(parameter->SetValue(VariantHolder(12.5)), S_OK);
    ASSERT_EQ(parameter->SetUpperTolerance(VariantHolder(0.1)), S_OK);
    ASSERT_EQ(parameter->SetValueKind(2), S_OK);
    ASSERT_EQ(parameter->SetEditable(1), S_OK);
    ASSERT_EQ(part->AddParameter(parameter.Get()), S_OK);

    ComPtr<HostItem> bodyName;
    // A kind-11 selection names the body by its id; the value given to it is also saved as the
    // body's name, "Solid1".
    ASSERT_EQ(part->AddNamedSelection(11, BstrHolder(u"Body Name:"), bodyId_, bodyName.Put()), S_OK);
    ASSERT_EQ(bodyName->SetValue(VariantHolder(u"Solid1")), S_OK);

    auto list = Create<HostDoubleList>(CLSID_HostDoubleList);
    // Nine doubles passed as an IDispatch inside a VARIANT; the save writes them as a plain array.
    for (double v : {0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0}) ASSERT_EQ(list->Add(v), S_OK);
    ComPtr<HostItem> csys;
    ASSERT_EQ(root->AddItem(3, BstrHolder(u"CoordinateSystem:BLOCK[CS0]"), csys.Put(), 0), S_OK);
    ASSERT_EQ(csys->SetValue(VariantHolder(static_cast<IDispatch*>(list.Get()))), S_OK);

    auto connection = Create<HostConnection>(CLSID_HostConnection);
    // Events are recorded in call order, and Reset keeps them.
    ASSERT_EQ(connection->OnTransferBegin(BstrHolder(u"block.prt"), 7), S_OK);
    ASSERT_EQ(connection->OnProgress(45, 50, BstrHolder(u"Processing part BLOCK")), S_OK);
    ASSERT_EQ(connection->OnWarning(BstrHolder(u"BLOCK: units differ")), S_OK);
    ASSERT_EQ(connection->OnError(BstrHolder(u"no data")), S_OK);
    ASSERT_EQ(connection->OnTransferEnd(7), S_OK);

    if (save) {
      // The path "C:\\host.json" resolves into the DriveFolder's C folder.
      ASSERT_EQ(model->SaveToFile(BstrHolder(u"C:\\host.json"), 0, 1), S_OK);
    }
  }

  // Members are built in declaration order, so the drive root is set before the Recorder exists
  // and the folder is removed only after it is gone.
  hosttest::DriveFolder drive_;
  simhost::Recorder host_;
  LONG bodyId_ = 0;
};

TEST_F(HostJsonTest, SavesTheWholeModel) {
  ASSERT_NO_FATAL_FAILURE(Build());
  ASSERT_EQ(host_.Data().saves.size(), 1u);
  const simhost::SaveRecord& save = host_.Data().saves[0];
  EXPECT_EQ(save.path, u"C:\\host.json");
  EXPECT_EQ(save.option1, 0);
  EXPECT_EQ(save.option2, 1);

  // The file on disk must match the recorded JSON text byte for byte.
  std::ifstream file(drive_.OnDriveC("host.json"));
  std::stringstream written;
  written << file.rdbuf();
  EXPECT_EQ(written.str(), save.json);

  // Ids: body 1, its item 2, face 3, loop 4, vertices 5 and 6, edges 7 and 8.
  const auto expected = nlohmann::json::parse(R"({
    "parts": [{
      "id": 1, "made": "CreatePart", "name": "BLOCK",
      "parameters": [], "items": [{"kind": 3, "name": "CoordinateSystem:BLOCK[CS0]", "flag": 0,
                                   "value": [0, 0, 0, 1, 0, 0, 0, 0, 1]}],
      "namedSelections": [], "properties": [], "bodies": [],
      "children": [{
        "id": 2, "made": "AttachGeometry", "name": "BLOCK", "documentName": "block.prt",
        "transform": [1, 0, 0, 10, 0, 1, 0, 20, 0, 0, 1, 30, 0, 0, 0, 1],
        "unitSystem": 2, "volume": 0.25, "centreOfGravity": [10.5, 20, 30],
        "inertia": [2, null, null, null, null, null, -1, null, null],
        "parameters": [{"name": "d1", "value": 12.5, "upperTolerance": 0.1, "valueKind": 2, "editable": 1,
                        "assembly": false}],
        "items": [],
        "namedSelections": [{"kind": 11, "name": "Body Name:", "entity": 1, "value": "Solid1"}],
        "properties": [],
        "bodies": [{
          "id": 1, "kind": 8, "name": "Solid1", "key": "BLOCK",
          "faces": [{"id": 3, "kind": 32, "key": "BLOCK41", "ints": [1],
                     "reals": [0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1],
                     "loops": [[7, 8]], "loopKinds": [2]}],
          "edges": [{"id": 7, "kind": 2048, "key": "BLOCK7", "ints": [0], "reals": [0, 0, 0, 1, 0, 0, 0, 1],
                     "vertices": [5, 6]},
                    {"id": 8, "kind": 2048, "key": "BLOCK8", "ints": [0], "reals": [1, 0, 0, 0, 0, 0, 0, 1],
                     "vertices": [6, 5]}],
          "vertices": [{"id": 5, "point": [0, 0, 0], "key": "BLOCK-7"}, {"id": 6, "point": [1, 0, 0]}]
        }],
        "children": []
      }]
    }],
    "events": [
      {"type": "begin", "document": "block.prt", "processId": 7},
      {"type": "progress", "total": 45, "phase": 50, "text": "Processing part BLOCK"},
      {"type": "warning", "text": "BLOCK: units differ"},
      {"type": "error", "text": "no data"},
      {"type": "end", "processId": 7}
    ]
  })");
  // Comparing parsed values ignores spacing and key order; the raw text is printed when they
  // differ.
  EXPECT_EQ(nlohmann::json::parse(save.json), expected) << save.json;
}

TEST_F(HostJsonTest, ResetStartsAnEmptyModelAndKeepsTheRecord) {
  ASSERT_NO_FATAL_FAILURE(Build());
  // A second model object sees the same recorder: Reset empties the parts, while the five events
  // and the part found by name stay.
  auto model = Create<HostModel>(CLSID_HostModel);
  ASSERT_EQ(model->Reset(), S_OK);
  const auto json = nlohmann::json::parse(host_.Json());
  EXPECT_TRUE(json["parts"].empty());
  EXPECT_EQ(json["events"].size(), 5u);
  EXPECT_NE(host_.FindPart(u"BLOCK"), nullptr);
}

// The saved file has the rights any new file gets under the process's umask,
// and nothing is left beside it.
TEST_F(HostJsonTest, ASavedFileHasTheRightsOfANewFile) {
  // New files are created with 0666 masked by 027, so 0666 & ~027 = 0640 is the expected mode.
  const mode_t before = ::umask(027);
  ASSERT_NO_FATAL_FAILURE(Build());
  ::umask(before);
  const std::filesystem::path target = drive_.OnDriveC("host.json");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  std::vector<std::string> names;
  // Only host.json may be in the folder, so any helper file the save wrote must be gone.
  for (const auto& entry : std::filesystem::directory_iterator(target.parent_path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"host.json"});
}

// A save that wrote nothing: the file there before is as it was, and
// nothing is beside it.
void ExpectTheEarlierFileAlone(const std::filesystem::path& target) {
  std::ifstream file(target);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str(), "{\"earlier\": true}");
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(target.parent_path()))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"host.json"});
}

// A save that can't write the whole file (here a file size limit, as a full
// disk would) leaves the file that was there untouched and nothing beside it.
TEST_F(HostJsonTest, ASaveCutShortLeavesTheOldFileWhole) {
  const std::filesystem::path target = drive_.OnDriveC("host.json");
  std::ofstream(target) << "{\"earlier\": true}";
  // The model is built but not saved, so the earlier file is still in place when the limited save
  // runs.
  ASSERT_NO_FATAL_FAILURE(Build(false));
  auto model = Create<HostModel>(CLSID_HostModel);
  struct rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
  // process.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limited = before;
  // A 64-byte limit for the rest of this process's writes.
  limited.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  // The whole model is far longer than the limit.
  const HRESULT saved = model->SaveToFile(BstrHolder(u"C:\\host.json"), 0, 1);
  ::setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, oldHandler);
  // A save that could not finish reports STG_E_CANTSAVE.
  EXPECT_EQ(saved, STG_E_CANTSAVE);
  ExpectTheEarlierFileAlone(target);
}

// A host call that runs out of memory answers E_OUTOFMEMORY and notes the
// lack for the process; what the host holds after it may lack what the
// memory was for, so a save leaves the file there as it was.
TEST_F(HostJsonTest, AfterAHostCallRanOutOfMemoryASaveLeavesTheOldFileWhole) {
  // The shortage flag is process-wide, so it is cleared first to keep an earlier test from
  // tripping the save.
  simcommon::ForgetMemoryShortage();
  const std::filesystem::path target = drive_.OnDriveC("host.json");
  std::ofstream(target) << "{\"earlier\": true}";
  ASSERT_NO_FATAL_FAILURE(Build(false));
  auto model = Create<HostModel>(CLSID_HostModel);
  // The next call of HostModel::Reset throws bad_alloc.
  host_.Faults().OnCall("HostModel::Reset", host_.Faults().Calls("HostModel::Reset") + 1,
                        [] { throw std::bad_alloc(); });
  EXPECT_EQ(model->Reset(), E_OUTOFMEMORY);
  EXPECT_TRUE(simcommon::MemoryRanShort());
  // While the flag is set the save is refused with E_OUTOFMEMORY and writes nothing.
  EXPECT_EQ(model->SaveToFile(BstrHolder(u"C:\\host.json"), 0, 1), E_OUTOFMEMORY);
  // Cleared again so the tests that follow start without a noted shortage.
  simcommon::ForgetMemoryShortage();
  // The recorder notes why the save was refused, naming the file it would have written.
  EXPECT_EQ(host_.Data().saveError, "cannot write " + target.string() + ": memory ran out before the save");
  ExpectTheEarlierFileAlone(target);
}

}  // namespace
