#include "transfer/UpdateTargets.h"

#include <cctype>

#include "platform/TextConversion.h"
#include "transfer/VisitTrampoline.h"

namespace {

// Room for a TOOLKIT name in narrow text, whatever its characters.
constexpr std::size_t kNarrowNameSize = PRO_NAME_SIZE * 4;

// Upper-cases A to Z in place, as the C runtime does in the "C" locale.
std::string UpperCased(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A TOOLKIT name as the narrow, upper-cased text it is compared as.
std::string ComparableName(const char16_t* name) {
  char narrow[kNarrowNameSize] = {};
  TkWstringToString(narrow, sizeof narrow, name);
  return UpperCased(narrow);
}

}  // namespace

std::string UpdateNameOf(std::u16string_view storedName) { return UpperCased(platform::ToUtf8(storedName)); }

UpdateTargets::UpdateTargets(ProMdl model) : model_(model) {
  ProSolidDimensionVisit(model_, false, VisitTrampoline<&UpdateTargets::OnDimension, ProDimension*>, nullptr, this);
}

const std::vector<ProDimension>& UpdateTargets::Dimensions(const std::string& name) const {
  static const std::vector<ProDimension> kNone;
  const auto found = dimensions_.find(name);
  return found == dimensions_.end() ? kNone : found->second;
}

ProParameter* UpdateTargets::Parameter(const std::string& name) {
  if (!parametersRead_) {
    parametersRead_ = true;
    ProModelitem modelItem{};
    // A visit that fails keeps what it met before: a name among those is
    // found, any other is not.
    if (ProMdlToModelitem(model_, &modelItem) == PRO_TK_NO_ERROR)
      ProParameterVisit(&modelItem, nullptr, VisitTrampoline<&UpdateTargets::OnParameter, ProParameter*>, this);
  }
  const auto found = parameters_.find(name);
  return found == parameters_.end() ? nullptr : &found->second;
}

ProError UpdateTargets::OnDimension(ProDimension* dimension, ProError) {
  ProName symbol{};
  if (ProDimensionSymbolGet(dimension, symbol) == PRO_TK_NO_ERROR)
    dimensions_[ComparableName(symbol)].push_back(*dimension);
  return PRO_TK_NO_ERROR;
}

ProError UpdateTargets::OnParameter(ProParameter* parameter, ProError) {
  parameters_.emplace(ComparableName(parameter->name), *parameter);
  return PRO_TK_NO_ERROR;
}
