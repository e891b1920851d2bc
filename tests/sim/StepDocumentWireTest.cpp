// The read document as it crosses from the reader's process: a real answer
// decodes to what was read; cut anywhere, it is refused; with any byte
// changed, it is refused or decoded, never a crash, a hang or an allocation
// past what the bytes could hold.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>

#include "sim/creo/GeomError.h"
#include "sim/step/StepDocumentWire.h"
#include "sim/step/StepFileRead.h"

namespace sim {
namespace {

// What the reader's process reads of a fixture.
StepReadResult ReadHere(const char* fixture) {
  const std::string path = std::string(std::getenv("QX_TEST_DATA")) + "/" + fixture;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  EXPECT_GE(fd, 0) << path;
  StepReadResult result = ReadStepFileHere(fd, path, {});
  ::close(fd);
  return result;
}

// The answer the reader's process gives for a fixture.
std::string RealAnswer(const char* fixture) { return EncodeStepDocument(ReadHere(fixture)); }

TEST(StepDocumentWire, ARealAnswerDecodesToWhatWasRead) {
  const StepReadResult read = ReadHere("assembly.step");
  const StepDocument document = DecodeStepDocument(EncodeStepDocument(read));
  EXPECT_EQ(document.root, read.document.root);
  EXPECT_EQ(document.lengthUnit, read.document.lengthUnit);
  EXPECT_EQ(document.warnings, read.document.warnings);
  ASSERT_EQ(document.products.size(), read.document.products.size());
  for (std::size_t p = 0; p < document.products.size(); ++p) {
    const StepProduct& got = document.products[p];
    const StepProduct& sent = read.document.products[p];
    EXPECT_EQ(got.name, sent.name);
    EXPECT_EQ(got.assembly, sent.assembly);
    EXPECT_EQ(got.components.size(), sent.components.size());
    ASSERT_EQ(got.features.size(), sent.features.size());
    for (std::size_t f = 0; f < got.features.size(); ++f) {
      EXPECT_EQ(got.features[f].name, sent.features[f].name);
      EXPECT_EQ(got.features[f].itemType, sent.features[f].itemType);
      EXPECT_TRUE(got.features[f].step) << "each feature has its geometry step";
    }
  }
}

TEST(StepDocumentWire, AnAnswerCutAnywhereIsRefused) {
  const std::string answer = RealAnswer("brep-hollow.step");
  for (std::size_t length = 0; length < answer.size(); ++length) {
    SCOPED_TRACE(length);
    EXPECT_THROW(DecodeStepDocument(std::string_view(answer).substr(0, length)), GeomError);
  }
}

// Where the shapes' bytes lie in an answer, from their length to their sum:
// after the magic, the length unit, the root and the warnings.
std::pair<std::size_t, std::size_t> ShapeBytesIn(std::string_view answer) {
  std::size_t at = 0;
  const auto count = [&] {
    std::uint64_t value = 0;
    std::memcpy(&value, answer.data() + at, sizeof value);
    at += sizeof value;
    return static_cast<std::size_t>(value);
  };
  const std::size_t magic = count();
  at += magic;
  const std::size_t unit = count();
  at += unit * sizeof(char16_t) + sizeof(std::int32_t);
  for (std::size_t warnings = count(); warnings > 0; --warnings) {
    const std::size_t warning = count();
    at += warning;
  }
  const std::size_t begin = at;
  const std::size_t shapes = count();
  return {begin, at + shapes + sizeof(std::uint64_t)};
}

// Any byte changed is refused or decoded; one in the shapes' bytes, their
// length or their sum is refused before OpenCASCADE's reader of them, which
// trusts every count and index it reads, meets it.
TEST(StepDocumentWire, AnAnswerWithAByteChangedIsRefusedOrDecoded) {
  const std::string answer = RealAnswer("brep-hollow.step");
  const auto [shapesBegin, shapesEnd] = ShapeBytesIn(answer);
  ASSERT_LT(shapesBegin, shapesEnd);
  ASSERT_LT(shapesEnd, answer.size());
  for (std::size_t at = 0; at < answer.size(); ++at) {
    for (const unsigned char flip : {0x01, 0x80, 0xFF}) {
      std::string changed = answer;
      changed[at] = static_cast<char>(changed[at] ^ flip);
      bool refused = false;
      try {
        DecodeStepDocument(changed);
      } catch (const GeomError&) {
        refused = true;
      }
      if (at >= shapesBegin && at < shapesEnd) {
        EXPECT_TRUE(refused) << "byte " << at << " of the shapes' bytes ^ " << int{flip};
      }
    }
  }
}

// Writes the fuzz target's seeds (fuzz/seeds/StepDocumentWire): the real
// answers for a part and an assembly, into the folder QX_SEED_FOLDER names.
TEST(StepDocumentWire, DISABLED_WriteFuzzSeeds) {
  const char* folder = std::getenv("QX_SEED_FOLDER");
  ASSERT_NE(folder, nullptr) << "QX_SEED_FOLDER names the folder to write to";
  for (const char* fixture : {"brep-hollow.step", "assembly.step"}) {
    std::string name = fixture;
    name.resize(name.rfind('.'));
    std::ofstream(std::string(folder) + "/" + name, std::ios::binary) << RealAnswer(fixture);
  }
}

}  // namespace
}  // namespace sim
