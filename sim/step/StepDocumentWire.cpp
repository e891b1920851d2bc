/*
 * Turns a StepDocument into one byte string and back: a magic text, the length unit, the root
 * index, the warnings, the shapes' bytes with their sum, then the products. Writer appends plain
 * values in the host's own byte order with uint64 counts; Reader takes them back in the same order
 * and throws StepReadError on anything short or out of range. Encoding gathers each feature's
 * shape into one compound in feature order and writes its index there; decoding reads that
 * compound first, checks its sum, then hands the shapes out by index while reading the products.
 */
#include "sim/step/StepDocumentWire.h"

#include <BRep_Builder.hxx>
#include <BinTools.hxx>
#include <Standard_Failure.hxx>
#include <Standard_OutOfMemory.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Iterator.hxx>

#include <cstdint>
#include <cstring>
#include <functional>
#include <istream>
#include <sstream>
#include <type_traits>

#include "sim/step/StepReadError.h"
#include "sim/step/ViewStreamBuffer.h"

namespace simstep {
namespace {

constexpr std::string_view kMagic = "qx-step-document-1";

class Writer {
 public:
  template <class T>
  void Plain(T value) {
    static_assert(std::is_arithmetic_v<T>);
    // The value's bytes as they lie in memory, in the host's order: writer and reader are one
    // program, so nothing is reordered.
    bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  // Every count and length is a uint64, whatever the width of size_t.
  void Count(std::size_t count) { Plain(static_cast<std::uint64_t>(count)); }
  void Bytes(std::string_view bytes) {
    Count(bytes.size());
    bytes_.append(bytes);
  }
  void Text(const std::u16string& text) {
    Count(text.size());
    bytes_.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
  }
  void Texts(const std::vector<std::u16string>& texts) {
    Count(texts.size());
    for (const std::u16string& text : texts) Text(text);
  }
  std::string Take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// Every count is bounded by the bytes left before anything is made of it.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  template <class T>
  T Plain() {
    static_assert(std::is_arithmetic_v<T>);
    T value{};
    std::memcpy(&value, Take(sizeof value).data(), sizeof value);
    return value;
  }
  // A count of items of at least `least` bytes each.
  std::size_t Count(std::size_t least = 1) {
    const auto count = Plain<std::uint64_t>();
    if (count > bytes_.size() / least) Fail();
    return static_cast<std::size_t>(count);
  }
  std::string_view Bytes() { return Take(Count()); }
  std::u16string Text() {
    // Counted in char16_t units, so length * 2 never exceeds the bytes left.
    const std::size_t length = Count(sizeof(char16_t));
    const std::string_view raw = Take(length * sizeof(char16_t));
    std::u16string text(length, u'\0');
    std::memcpy(text.data(), raw.data(), raw.size());
    return text;
  }
  std::vector<std::u16string> Texts() {
    // Each text takes at least its own 8-byte count, hence the bound.
    std::vector<std::u16string> texts(Count(sizeof(std::uint64_t)));
    for (std::u16string& text : texts) text = Text();
    return texts;
  }
  bool AtEnd() const { return bytes_.empty(); }
  [[noreturn]] static void Fail() { throw StepReadError("the STEP reader's answer is not a whole document"); }

 private:
  std::string_view Take(std::size_t size) {
    // Every read passes through here, so a value past the end throws before memcpy touches it.
    if (size > bytes_.size()) Fail();
    const std::string_view taken = bytes_.substr(0, size);
    bytes_.remove_prefix(size);
    return taken;
  }

  std::string_view bytes_;
};

// The shape index written for a feature with no shape, which only a coordinate system may be.
constexpr int kNoShape = -1;

// The shapes' bytes carry their sum: OpenCASCADE's reader of them trusts
// every count and index it reads, so it only ever meets bytes its writer
// made. Both ends are one program, so one hash serves.
std::uint64_t SumOf(std::string_view bytes) { return std::hash<std::string_view>{}(bytes); }

// Compared where a fuzzer traces no comparison: it would otherwise copy the
// sum it saw into the answer it changed, and pass.
#if defined(__clang__)
__attribute__((noinline, no_sanitize("coverage")))
#endif
bool SameSum(std::uint64_t a, std::uint64_t b) {
  return a == b;
}

using Kind = StepFeature::Kind;

// Feature layout: name, kind as int32, layers, shape index, then the nine csys doubles, in the
// order ReadFeature takes them back.
void WriteFeature(Writer& out, const StepFeature& feature, int shape) {
  out.Text(feature.name);
  out.Plain<std::int32_t>(static_cast<std::int32_t>(feature.kind));
  out.Texts(feature.layers);
  out.Plain<std::int32_t>(shape);
  for (const double value : feature.csys) out.Plain(value);
}

// Adds each non-null feature shape to the shared compound and numbers it with the running
// shapeCount, so indices follow the compound's order across all products.
void WriteProduct(Writer& out, const StepProduct& product, TopoDS_Compound& shapes, int& shapeCount) {
  out.Text(product.name);
  out.Plain<std::uint8_t>(product.assembly);
  out.Texts(product.layers);
  out.Text(product.material);
  out.Plain(product.density);
  out.Count(product.components.size());
  for (const StepComponent& component : product.components) {
    out.Plain<std::int32_t>(component.product);
    for (const auto& row : component.transform)
      for (const double value : row) out.Plain(value);
  }
  out.Count(product.features.size());
  BRep_Builder builder;
  for (const StepFeature& feature : product.features) {
    int shape = kNoShape;
    if (!feature.shape.IsNull()) {
      builder.Add(shapes, feature.shape);
      shape = shapeCount++;
    }
    WriteFeature(out, feature, shape);
  }
}

StepFeature ReadFeature(Reader& in, const std::vector<TopoDS_Shape>& shapes) {
  StepFeature feature;
  feature.name = in.Text();
  const auto kind = in.Plain<std::int32_t>();
  // A kind outside kSolid to kCsys throws rather than being cast to a value of no enumerator.
  if (kind < static_cast<std::int32_t>(Kind::kSolid) || kind > static_cast<std::int32_t>(Kind::kCsys)) Reader::Fail();
  feature.kind = static_cast<Kind>(kind);
  feature.layers = in.Texts();
  const auto shape = in.Plain<std::int32_t>();
  for (double& value : feature.csys) value = in.Plain<double>();
  const bool shaped = feature.kind != Kind::kCsys;
  // Only a coordinate system may lack a shape, and a shaped feature must name an index within the
  // decoded set: kCsys with index 0, or kQuilt with -1, both throw.
  if (shaped != (shape != kNoShape) || (shaped && (shape < 0 || static_cast<std::size_t>(shape) >= shapes.size())))
    Reader::Fail();
  if (shaped) feature.shape = shapes[shape];
  return feature;
}

StepProduct ReadProduct(Reader& in, std::size_t productCount, const std::vector<TopoDS_Shape>& shapes) {
  StepProduct product;
  product.name = in.Text();
  product.assembly = in.Plain<std::uint8_t>() != 0;
  product.layers = in.Texts();
  product.material = in.Text();
  product.density = in.Plain<double>();
  // Each component takes an int32 and sixteen doubles, 132 bytes, which bounds the count before
  // resize.
  product.components.resize(in.Count(sizeof(std::int32_t) + 16 * sizeof(double)));
  for (StepComponent& component : product.components) {
    component.product = in.Plain<std::int32_t>();
    // Checked against the whole product count, so a component may name a product that is read
    // later.
    if (component.product < 0 || static_cast<std::size_t>(component.product) >= productCount) Reader::Fail();
    for (auto& row : component.transform)
      for (double& value : row) value = in.Plain<double>();
  }
  const std::size_t features = in.Count(3 * sizeof(std::uint64_t) + 2 * sizeof(std::int32_t));
  product.features.reserve(features);
  for (std::size_t f = 0; f < features; ++f) product.features.push_back(ReadFeature(in, shapes));
  return product;
}

// Parses the compound EncodeStepDocument wrote and returns its children in order, the order the
// shape indices count. Running out of memory passes through unchanged; any other OpenCASCADE
// failure becomes the usual StepReadError.
std::vector<TopoDS_Shape> ReadShapes(std::string_view bytes) {
  TopoDS_Shape all;
  try {
    ViewStreamBuffer buffer(bytes);
    std::istream stream(&buffer);
    BinTools::Read(all, stream);
  } catch (const Standard_OutOfMemory&) {
    throw;
  } catch (const Standard_Failure&) {
    Reader::Fail();
  }
  std::vector<TopoDS_Shape> shapes;
  // A null compound gives no shapes, so any feature that names one then fails the index check.
  if (all.IsNull()) return shapes;
  for (TopoDS_Iterator it(all); it.More(); it.Next()) shapes.push_back(it.Value());
  return shapes;
}

}  // namespace

std::string EncodeStepDocument(const StepDocument& document) {
  Writer out;
  out.Bytes(kMagic);
  out.Text(document.lengthUnit);
  out.Plain<std::int32_t>(document.root);
  out.Count(document.warnings.size());
  for (const std::string& warning : document.warnings) out.Bytes(warning);
  // The shapes of all features, in feature order, in one compound.
  TopoDS_Compound shapes;
  BRep_Builder().MakeCompound(shapes);
  int shapeCount = 0;
  // Products go to their own writer: all their shapes must be in the compound before its bytes are
  // written, and those bytes come first.
  Writer products;
  products.Count(document.products.size());
  for (std::size_t p = 0; p < document.products.size(); ++p)
    WriteProduct(products, document.products[p], shapes, shapeCount);
  std::ostringstream shapeBytes;
  BinTools::Write(shapes, shapeBytes, false, false, BinTools_FormatVersion_CURRENT);
  out.Bytes(shapeBytes.view());
  // The sum follows the shapes' bytes so that decoding can check them before OpenCASCADE parses
  // them.
  out.Plain<std::uint64_t>(SumOf(shapeBytes.view()));
  std::string bytes = out.Take();
  bytes += products.Take();
  return bytes;
}

StepDocument DecodeStepDocument(std::string_view bytes) {
  Reader in(bytes);
  // The magic is a length-prefixed string, so bytes of another kind fail here or at its length
  // check.
  if (in.Bytes() != kMagic) Reader::Fail();
  StepDocument document;
  document.lengthUnit = in.Text();
  document.root = in.Plain<std::int32_t>();
  document.warnings.resize(in.Count(sizeof(std::uint64_t)));
  for (std::string& warning : document.warnings) warning = std::string(in.Bytes());
  const std::string_view shapeBytes = in.Bytes();
  // Checked before ReadShapes, so the shape reader only parses bytes whose hash matches the sum
  // written after them.
  if (!SameSum(SumOf(shapeBytes), in.Plain<std::uint64_t>())) Reader::Fail();
  const std::vector<TopoDS_Shape> shapes = ReadShapes(shapeBytes);
  const std::size_t products = in.Count(sizeof(std::uint64_t));
  document.products.reserve(products);
  for (std::size_t p = 0; p < products; ++p) document.products.push_back(ReadProduct(in, products, shapes));
  // Trailing bytes, a negative root or a root past the last product all throw.
  if (!in.AtEnd() || document.root < 0 || static_cast<std::size_t>(document.root) >= products) Reader::Fail();
  return document;
}

}  // namespace simstep
