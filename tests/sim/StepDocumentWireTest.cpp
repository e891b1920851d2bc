// The read document as it crosses from the reader's process: a real answer
// decodes to the whole document that was read, field for field and shape
// for shape; cut anywhere, it is refused; with any byte changed, it is
// refused or decoded, never a crash, a hang or an allocation past what the
// bytes could hold.
#include <gtest/gtest.h>

#include <BinTools.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Shape.hxx>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "sim/creo/SessionStepRules.h"
#include "sim/step/StepDocumentWire.h"
#include "sim/step/StepReadError.h"
#include "sim/step/child/ReaderRoad.h"
#include "tests/common/StepTextEdits.h"

namespace sim {
using namespace simstep;
namespace {

// What the reader's process reads of a text, as a file of the given name.
StepDocument ReadTextHere(const std::string& text, const std::string& name) {
  const int fd = ::memfd_create(name.c_str(), MFD_CLOEXEC);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  StepDocument document = ReadStepFileHere(fd, name, SessionStepRules(), {});
  ::close(fd);
  return document;
}

// ... and of a fixture.
StepDocument ReadHere(const char* fixture) { return ReadTextHere(step_text::DataText(fixture), fixture); }

// The answer the reader's process gives for a fixture.
std::string RealAnswer(const char* fixture) { return EncodeStepDocument(ReadHere(fixture)); }

// A shape as OpenCASCADE's binary format writes it alone: the same
// geometry, topology, orientation and place give the same bytes, whatever
// the objects that hold them. The flags that say how a shape was handled,
// not what it is (free, modified, checked), are set alike first.
std::string ShapeBytes(const TopoDS_Shape& shape) {
  TopTools_IndexedMapOfShape all;
  TopExp::MapShapes(shape, all);
  for (int i = 1; i <= all.Extent(); ++i) {
    TopoDS_Shape handled = all(i);
    handled.Free(true);
    handled.Modified(false);
    handled.Checked(false);
  }
  std::ostringstream bytes;
  BinTools::Write(shape, bytes, false, false, BinTools_FormatVersion_CURRENT);
  return bytes.str();
}

// Every field of the two documents, each shape by its bytes.
void ExpectSameDocument(const StepDocument& got, const StepDocument& sent) {
  EXPECT_EQ(got.lengthUnit, sent.lengthUnit);
  EXPECT_EQ(got.root, sent.root);
  EXPECT_EQ(got.warnings, sent.warnings);
  ASSERT_EQ(got.products.size(), sent.products.size());
  for (std::size_t p = 0; p < got.products.size(); ++p) {
    SCOPED_TRACE("product " + std::to_string(p));
    const StepProduct& a = got.products[p];
    const StepProduct& b = sent.products[p];
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.assembly, b.assembly);
    EXPECT_EQ(a.layers, b.layers);
    EXPECT_EQ(a.material, b.material);
    EXPECT_EQ(a.density, b.density);
    ASSERT_EQ(a.components.size(), b.components.size());
    for (std::size_t c = 0; c < a.components.size(); ++c) {
      EXPECT_EQ(a.components[c].product, b.components[c].product) << "component " << c;
      EXPECT_EQ(a.components[c].transform, b.components[c].transform) << "component " << c;
    }
    ASSERT_EQ(a.features.size(), b.features.size());
    for (std::size_t f = 0; f < a.features.size(); ++f) {
      SCOPED_TRACE("feature " + std::to_string(f));
      const StepFeature& x = a.features[f];
      const StepFeature& y = b.features[f];
      EXPECT_EQ(x.name, y.name);
      EXPECT_EQ(x.kind, y.kind);
      EXPECT_EQ(x.layers, y.layers);
      EXPECT_EQ(x.csys, y.csys);
      EXPECT_EQ(x.shape.IsNull(), y.shape.IsNull());
      if (!x.shape.IsNull() && !y.shape.IsNull()) {
        EXPECT_TRUE(ShapeBytes(x.shape) == ShapeBytes(y.shape));
      }
    }
  }
}

// What the fixtures hold between them, so that a field the wire lost shows.
struct Held {
  bool productLayers = false, featureLayers = false, material = false, density = false, placed = false, csys = false,
       named = false, warned = false;
  std::set<StepFeature::Kind> kinds;

  void Add(const StepDocument& document) {
    warned |= !document.warnings.empty();
    for (const StepProduct& product : document.products) {
      productLayers |= !product.layers.empty();
      material |= !product.material.empty();
      density |= product.density > 0;
      for (const StepComponent& component : product.components) placed |= component.transform[3][0] != 0;
      for (const StepFeature& feature : product.features) {
        featureLayers |= !feature.layers.empty();
        named |= !feature.name.empty();
        csys |= feature.kind == StepFeature::Kind::kCsys && feature.csys != std::array<double, 9>{};
        kinds.insert(feature.kind);
      }
    }
  }
};

TEST(StepDocumentWire, ARealAnswerDecodesToTheWholeDocumentThatWasRead) {
  Held held;
  for (const char* fixture : {"assembly.step", "assembly-nested.step", "part-two-bodies-inch.step",
                              "brep-plate-sheet.step", "facets-spline-curves.step", "brep-hollow.step"}) {
    SCOPED_TRACE(fixture);
    const StepDocument read = ReadHere(fixture);
    held.Add(read);
    ExpectSameDocument(DecodeStepDocument(EncodeStepDocument(read)), read);
  }
  {
    // A layer on the solid that is the whole part, and a name in Latin-1,
    // which is read with a warning.
    SCOPED_TRACE("assembly.step with a layer on a part and a Latin-1 name");
    std::string text = step_text::DataText("assembly.step");
    text = step_text::ReplaceEntity(text, "41", "#41 = PRODUCT('PL\xC4TE','PLATE','',(#42));");
    text = step_text::InsertBefore(text, "#1255 = ",
                                   "#2000 = PRESENTATION_LAYER_ASSIGNMENT('L_PART','visible',(#45));\n");
    const StepDocument read = ReadTextHere(text, "layered.step");
    held.Add(read);
    ExpectSameDocument(DecodeStepDocument(EncodeStepDocument(read)), read);
  }
  // Each field the wire carries is there to lose in some fixture.
  for (const auto& [field, there] : {std::pair{"a product's layers", held.productLayers},
                                     {"a feature's layers", held.featureLayers},
                                     {"a material", held.material},
                                     {"a density", held.density},
                                     {"a component placed off the origin", held.placed},
                                     {"a coordinate system", held.csys},
                                     {"a feature's name", held.named},
                                     {"a warning", held.warned}})
    EXPECT_TRUE(there) << "no fixture holds " << field;
  EXPECT_EQ(held.kinds.size(), 4u) << "a feature of every kind";
}

TEST(StepDocumentWire, AnAnswerCutAnywhereIsRefused) {
  const std::string answer = RealAnswer("brep-hollow.step");
  for (std::size_t length = 0; length < answer.size(); ++length) {
    SCOPED_TRACE(length);
    EXPECT_THROW(DecodeStepDocument(std::string_view(answer).substr(0, length)), StepReadError);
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
      } catch (const StepReadError&) {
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
