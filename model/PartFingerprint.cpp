/*
 * Builds the text that identifies a part's state, parses its stamp and area back, and sums quilt
 * surface areas. PartFingerprint writes the version stamp, the given area and the outline corners
 * in fixed-point form. SplitNameValue reads the stamp and area back from such a text. QuiltArea
 * resets m_quiltAreaTotal and visits every quilt; each quilt's surfaces reach AddSurfaceArea
 * through guarded callbacks, which adds them to the running total.
 */
#include "model/PartFingerprint.h"

#include <array>
#include <cctype>
#include <charconv>
#include <string>

#include "model/GuardedCallback.h"
#include "platform/TextConversion.h"
#include "plugin/CQXPlugInObject.h"

namespace {

// "%.17f" whatever the process's locale: '.' and no exponent.
void AppendNumber(std::u16string& text, double value) {
  // The largest double takes 309 digits before the point.
  std::array<char, 400> buffer;
  // Precision 17 in fixed form gives 17 digits after the point: 1.5 becomes "1.50000000000000000".
  // A sign, 309 digits, the point and 17 digits fit in 400.
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::fixed, 17);
  // On failure nothing is appended, and the separators stay in place.
  if (error != std::errc()) return;
  for (const char* c = buffer.data(); c != end; ++c) text.push_back(static_cast<char16_t>(*c));
}

// The stamp and its text, freed whatever happens between.
class VersionStamp {
 public:
  // Both pointers start null, so after a Read that fails part way, only what was allocated is
  // freed.
  ~VersionStamp() {
    if (text_) ProVerstampStringFree(&text_);
    if (stamp_) ProVerstampFree(&stamp_);
  }
  // Returns the first non-zero status; a later step is not tried after an earlier one fails.
  ProError Read(ProMdl model) {
    if (const ProError status = ProVerstampAlloc(&stamp_)) return status;
    if (const ProError status = ProMdlVerstampGet(model, stamp_)) return status;
    return ProVerstampStringGet(stamp_, &text_);
  }
  const char* Text() const { return text_; }

 private:
  ProVerstamp stamp_ = nullptr;
  char* text_ = nullptr;
};

}  // namespace

ProError PartFingerprint(ProMdl model, std::u16string* fingerprint, double area) {
  VersionStamp stamp;
  // On failure the fingerprint is left untouched.
  if (const ProError status = stamp.Read(model)) return status;
  *fingerprint = platform::ToUtf16(stamp.Text());
  *fingerprint += u':';
  AppendNumber(*fingerprint, area);
  ProOutline outline;
  // On failure the stamp and area are already written.
  if (const ProError status = ProSolidOutlineGet(model, outline)) return status;
  // Corner 0 opens with "(", and corner 1 with ")[": for corners (0,0,0) and (1,2,3) the text is
  // "(0.0…,0.0…,0.0…)[1.0…,2.0…,3.0…]".
  const char16_t* separators[2][3] = {{u"(", u",", u","}, {u")[", u",", u","}};
  for (int corner = 0; corner < 2; ++corner) {
    for (int axis = 0; axis < 3; ++axis) {
      *fingerprint += separators[corner][axis];
      AppendNumber(*fingerprint, outline[corner][axis]);
    }
  }
  *fingerprint += u']';
  return PRO_TK_NO_ERROR;
}

std::optional<std::u16string> SplitNameValue(std::u16string_view text, double* value) {
  const std::size_t colon = text.find(u':');
  if (colon == std::u16string_view::npos || colon == 0) return std::nullopt;
  std::string number;
  // Each unit keeps only its low byte, so the number is parsed as narrow text.
  for (char16_t unit : text.substr(colon + 1)) number.push_back(static_cast<char>(unit & 0xFF));
  std::size_t at = 0;
  while (at < number.size() && std::isspace(static_cast<unsigned char>(number[at]))) ++at;
  if (at < number.size() && number[at] == '+') ++at;
  double read = 0;
  // Nothing readable reads as 0, as atof answers.
  if (std::from_chars(number.data() + at, number.data() + number.size(), read).ec != std::errc()) read = 0;
  // Value may be null; the stamp is still returned.
  if (value) *value = read;
  return std::u16string(text.substr(0, colon));
}

// The surface filter accepts every surface, so no surface is left out of the sum.
ProError AcceptAnySurface(ProSurface) { return PRO_TK_NO_ERROR; }

ProError QuiltSurfaceAreaVisitFilter(ProSurface surface, void*) { return AcceptAnySurface(surface); }

ProError QuiltSurfaceAreaVisitAction(ProSurface surface, ProError, void* plugIn) {
  return GuardCallback([&] { return static_cast<CQXPlugInObject*>(plugIn)->AddSurfaceArea(surface); });
}

ProError VisitQuiltSurfaceAreas(ProQuilt quilt, void* plugIn) {
  ProQuiltSurfaceVisit(quilt, QuiltSurfaceAreaVisitAction, QuiltSurfaceAreaVisitFilter, plugIn);
  return PRO_TK_NO_ERROR;
}

ProError QuiltAreaVisitFilter(ProQuilt, void*) { return PRO_TK_NO_ERROR; }

ProError QuiltAreaVisitAction(ProQuilt quilt, ProError, void* plugIn) {
  return GuardCallback([&] { return VisitQuiltSurfaceAreas(quilt, plugIn); });
}

double CQXPlugInObject::QuiltArea(ProMdl model) {
  m_quiltAreaTotal = 0;
  // The total is reset even when the mode is non-zero, and the answer is then 0.
  if (m_geometryMode != 0) return 0;
  ProSolidQuiltVisit(model, QuiltAreaVisitAction, QuiltAreaVisitFilter, this);
  return m_quiltAreaTotal;
}

ProError CQXPlugInObject::AddSurfaceArea(ProSurface surface) {
  double area = 0;
  // A surface whose area cannot be evaluated adds nothing, and the visit goes on.
  if (ProSurfaceAreaEval(surface, &area) == PRO_TK_NO_ERROR) m_quiltAreaTotal += area;
  return PRO_TK_NO_ERROR;
}
