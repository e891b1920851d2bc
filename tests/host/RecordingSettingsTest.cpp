// The settings object reads what the host's writer put into "Initialize2"
// after the output path, in either byte order.
#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "host/ClassIds.h"
#include "host/HostSettings.h"
#include "platform/Stream.h"
#include "platform/TextConversion.h"
#include "sim/host/HostStreams.h"
#include "sim/host/Recorder.h"
#include "tests/host/HostTestSupport.h"

namespace {

using simhost::ByteOrder;

// Every value differs, so a getter that answers another's value shows.
simhost::SettingsValues Distinct() {
  simhost::SettingsValues s;
  std::int32_t next = 100;
  int text = 0;
  simhost::SettingsValues::ForEach(s, [&](auto& value) {
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::u16string>)
      value = u"keys" + std::u16string(1, u'A' + text++) + u";-x";
    else
      value = next++;
  });
  s.geometryMode = -3;  // a negative value keeps its sign
  return s;
}

// The stream positioned after the output path, as the module leaves it.
ComPtr<IStream> AfterPath(const std::vector<std::uint8_t>& bytes, std::size_t pathUnits) {
  ComPtr<IStream> stream;
  EXPECT_EQ(platform::CreateMemoryStream(bytes, stream.Put()), S_OK);
  const std::size_t offset = 2 + 4 + 2 + 4 + (pathUnits ? 2 * (pathUnits + 1) : 0);
  EXPECT_EQ(stream->Seek(platform::MakeLargeInteger(static_cast<LONGLONG>(offset)), STREAM_SEEK_SET, nullptr), S_OK);
  return stream;
}

// The 25 getters in the order the module calls them, each answer as text.
std::vector<std::u16string> AskAll(HostSettings* settings) {
  std::vector<std::u16string> answers;
  auto number = [&](HRESULT (HostSettings::*getter)(LONG*)) {
    LONG value = 0;
    EXPECT_EQ((settings->*getter)(&value), S_OK);
    answers.push_back(platform::ToUtf16(std::to_string(value)));
  };
  auto text = [&](HRESULT (HostSettings::*getter)(BSTR*)) {
    BstrHolder value;
    EXPECT_EQ((settings->*getter)(value.Put()), S_OK);
    answers.push_back(value.ToU16String());
  };
  number(&HostSettings::GetTransferSolidBodies);
  number(&HostSettings::GetTransferSurfaceBodies);
  number(&HostSettings::GetTransferLineBodies);
  number(&HostSettings::GetReservedFlagA);
  number(&HostSettings::GetParameterLevel);
  text(&HostSettings::GetParameterKeys);
  number(&HostSettings::GetItemNameSelections);
  text(&HostSettings::GetItemNameKeys);
  number(&HostSettings::GetLayerSelections);
  text(&HostSettings::GetLayerKeys);
  number(&HostSettings::GetSplineFaceKind);
  number(&HostSettings::GetTransferMaterials);
  number(&HostSettings::GetSmartUpdate);
  number(&HostSettings::GetTransferParameters);
  number(&HostSettings::GetAnalysis2D);
  number(&HostSettings::GetMixedBodyChoice);
  number(&HostSettings::GetTransferCoordinateSystems);
  number(&HostSettings::GetTransferWorkPoints);
  number(&HostSettings::GetReservedFlagB);
  number(&HostSettings::GetShareInstanceGeometry);
  number(&HostSettings::GetReservedFlagC);
  number(&HostSettings::GetSplitDisjointBodies);
  number(&HostSettings::GetGeometryMode);
  number(&HostSettings::GetEvaluatorTessellation);
  text(&HostSettings::GetCoordinateSystemKeys);
  return answers;
}

std::vector<std::u16string> Expected(const simhost::SettingsValues& values) {
  std::vector<std::u16string> expected;
  simhost::SettingsValues::ForEach(values, [&](const auto& value) {
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::u16string>)
      expected.push_back(value);
    else
      expected.push_back(platform::ToUtf16(std::to_string(value)));
  });
  return expected;
}

class RecordingSettingsOrder : public ::testing::TestWithParam<ByteOrder> {};

TEST_P(RecordingSettingsOrder, ReadsWhatTheWriterWrote) {
  simhost::Recorder host;
  simhost::Initialize2 init;
  init.outputFile = u"C:\\out\\model.gxdf";
  init.settings = Distinct();
  auto stream = AfterPath(simhost::WriteInitialize2(init, GetParam()), init.outputFile.size());
  auto settings = hosttest::Create<HostSettings>(CLSID_HostSettings);
  ASSERT_EQ(settings->LoadFromStream(stream.Get()), S_OK);
  EXPECT_EQ(AskAll(settings.Get()), Expected(init.settings));
  ASSERT_EQ(host.Data().loadedSettings.size(), 1u);
  EXPECT_EQ(host.Data().loadedSettings[0], init.settings);
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, RecordingSettingsOrder, ::testing::Values(ByteOrder::Little, ByteOrder::Big),
                         [](const auto& info) { return info.param == ByteOrder::Little ? "Little" : "Big"; });

TEST(RecordingSettings, EmptyPathAndEmptyKeysAreRead) {
  simhost::Recorder host;
  simhost::Initialize2 init;
  init.settings.geometryMode = 3;
  auto stream = AfterPath(simhost::WriteInitialize2(init, ByteOrder::Big), 0);
  auto settings = hosttest::Create<HostSettings>(CLSID_HostSettings);
  ASSERT_EQ(settings->LoadFromStream(stream.Get()), S_OK);
  EXPECT_EQ(AskAll(settings.Get()), Expected(init.settings));
}

// A stream that ends early, or claims a text longer than what is left, fails
// the load; the values before it are read and the others keep their defaults.
TEST(RecordingSettings, ShortStreamKeepsDefaultsAfterTheGap) {
  simhost::Recorder host;
  simhost::StreamWriter w(ByteOrder::Little);
  w.Mark();
  w.Int32(4);
  w.Int16(0);
  w.Int32(0);  // no output path
  for (std::int32_t v : {0, 1, 1, 0, 2}) w.Int32(v);
  w.Int32(0x7FFFFFFF);  // the parameter keys: far more than the stream holds
  w.Int16(u'x');
  auto stream = AfterPath(w.Take(), 0);
  auto settings = hosttest::Create<HostSettings>(CLSID_HostSettings);
  EXPECT_EQ(settings->LoadFromStream(stream.Get()), STG_E_READFAULT);
  simhost::SettingsValues expected;
  expected.transferSolidBodies = 0;
  expected.transferSurfaceBodies = 1;
  expected.transferLineBodies = 1;
  expected.parameterLevel = 2;
  EXPECT_EQ(AskAll(settings.Get()), Expected(expected));
}

}  // namespace
