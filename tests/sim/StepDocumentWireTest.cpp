// The read document as it crosses from the reader's process: a real answer
// decodes to what was read; cut anywhere, it is refused; with any byte
// changed, it is refused or decoded, never a crash, a hang or an allocation
// past what the bytes could hold.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <string>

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

TEST(StepDocumentWire, AnAnswerWithAByteChangedIsRefusedOrDecoded) {
  const std::string answer = RealAnswer("brep-hollow.step");
  int refused = 0;
  for (std::size_t at = 0; at < answer.size(); ++at) {
    for (const unsigned char flip : {0x01, 0x80, 0xFF}) {
      std::string changed = answer;
      changed[at] = static_cast<char>(changed[at] ^ flip);
      try {
        DecodeStepDocument(changed);
      } catch (const GeomError&) {
        ++refused;
      }
    }
  }
  EXPECT_GT(refused, 0);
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
