#include "PlugInFixture.h"

#include <filesystem>

#include "host/ClassIds.h"
#include "model/ComponentQueue.h"
#include "platform/ClassRegistry.h"
#include "platform/PathMapping.h"
#include "platform/TextConversion.h"
#include "sim/creo/FeatureSolid.h"
#include "sim/host/HostStorage.h"
#include "sim/host/MessageTexts.h"
#include "tests/common/UniqueTempFolder.h"

std::u16string Text(std::u16string_view key) {
  const auto text = simhost::MessageText(key);
  return text ? std::u16string(*text) : std::u16string();
}

ComPtr<IStorage> InitStorage(const simhost::SettingsValues& settings, std::u16string_view outputFile,
                             std::int32_t version, simhost::ByteOrder order) {
  simhost::Initialize2 stream;
  stream.version = version;
  stream.outputFile = outputFile;
  stream.settings = settings;
  return simhost::MakeHostStorage({{u"Initialize2", simhost::WriteInitialize2(stream, order)}});
}

ComPtr<IStorage> InputStorage(const std::vector<std::pair<std::u16string, std::u16string>>& streamNames,
                              std::vector<simhost::NamedStream> streams, simhost::ByteOrder order) {
  simhost::StreamNames names;
  names.entries = streamNames;
  streams.emplace_back(u"StreamNames", simhost::WriteStreamNames(names, order));
  return simhost::MakeHostStorage(streams);
}

sim::ModelFile FileAt(std::u16string path, std::u16string device, std::u16string host, int version) {
  sim::ModelFile file;
  file.path = std::move(path);
  file.device = std::move(device);
  file.host = std::move(host);
  file.version = version;
  return file;
}

simhost::SettingsValues NoGeometry() {
  simhost::SettingsValues settings;
  settings.geometryMode = 3;
  return settings;
}

void PlugInTest::SetUp() {
  sim::Session::Reset();
  ClearNameQueues();
  driveRoot_ = MakeUniqueTempFolder("qx-plugin-").string();
  platform::SetDriveRoot(driveRoot_);
  outputFile_ = u"C:\\out.json";
  std::filesystem::create_directories(driveRoot_ + "/C");
  ASSERT_EQ(CQXPlugInObject::Create(&plugIn), S_OK);
  ASSERT_EQ(Orv::Corelink::CoCreateInstance(CLSID_HostConnection, nullptr, CLSCTX_ALL, IidOf<HostConnection>(),
                                            connection.PutVoid()),
            S_OK);
  plugIn->SetHostConnection(connection);
}

void PlugInTest::TearDown() {
  plugIn = nullptr;
  connection = nullptr;
  std::filesystem::remove_all(driveRoot_);
}

HRESULT PlugInTest::Initialize(const simhost::SettingsValues& settings) {
  return plugIn->Initialize(nullptr, InitStorage(settings, outputFile_).Get());
}

sim::Model& PlugInTest::ShowPart(std::u16string name) {
  sim::Model& part = sim::ModelBuilder::Part(std::move(name))
                         .Feature(u"BASE", sim::kFeatureProtrusion, sim::FeatureBox({{0, 0, 0}, 10, 20, 5, false}))
                         .Build();
  session().Show(part);
  return part;
}

namespace {

std::string KeyOf(const std::u16string& text) {
  for (const auto& [key, known] : simhost::MessageTable()) {
    if (known == text) return platform::ToUtf8(key);
  }
  return platform::ToUtf8(text);
}

std::string Line(const simhost::EventRecord& event) {
  using Type = simhost::EventRecord::Type;
  switch (event.type) {
    case Type::Begin:
      return "begin " + platform::ToUtf8(event.document.value_or(u""));
    case Type::End:
      return "end";
    case Type::Progress:
      return "progress " + std::to_string(event.total) + " " + std::to_string(event.phase);
    case Type::Warning:
      return "warning " + platform::ToUtf8(event.text);
    case Type::Error:
      return "error " + KeyOf(event.text);
  }
  return {};
}

}  // namespace

std::vector<std::string> PlugInTest::Events() const {
  std::vector<std::string> lines;
  for (const simhost::EventRecord& event : host.Events()) lines.push_back(Line(event));
  return lines;
}

std::vector<std::string> PlugInTest::CreoMessages() const {
  std::vector<std::string> lines;
  for (const sim::MessageRecord& m : sim::Session::Get().Messages()) {
    std::string line = m.key;
    if (m.hasArgument) line.append(" ").append(platform::ToUtf8(m.argument));
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> PlugInTest::Events(simhost::EventRecord::Type type) const {
  std::vector<std::string> lines;
  for (const simhost::EventRecord& event : host.Events()) {
    if (event.type == type) lines.push_back(Line(event));
  }
  return lines;
}
