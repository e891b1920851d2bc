// Which model holds each value the host hands back on a refresh, so that an
// edit can be aimed at one model's value where several models hold one of
// that name. The root part's own values belong to the model shown in the CAD
// session; a host part's, to the model at the component path its name begins
// with, or to the model shown for a part that is no component (a single
// part's, or an assembly's own bodies). Instances of one model each hold its
// values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/host/HostInput.h"
#include "sim/host/Recording.h"
#include "tools/session/SessionOptions.h"

namespace session {

// The component path a host part's name begins with, before "@#$%="
// ("[6,2]" of "[6,2]@#$%=pin[6,2]"); none when the name holds no "@#$%=".
std::optional<std::u16string_view> ComponentPathOf(std::u16string_view name);

// The name of the model whose values a host part carries, as the CAD
// session names it; empty when the part carries no model's values (a
// container of a sub-assembly's parts) or its path names no model.
std::string ModelOfHostPart(const simhost::PartRecord& part);

// Whether the model whose values a host part carries is a part model; not
// for the part of an assembly's own bodies, nor for a sub-assembly's own
// part (geometry mode 3 makes one).
bool CarriesAPart(const simhost::PartRecord& part);

// One list of values of the input and the model that holds it.
struct ModelValues {
  std::string model;
  std::vector<simhost::ValueEntry>* values = nullptr;
};
// Every list of values of the input: the root's own, then each part's.
std::vector<ModelValues> ValuesByModel(const simhost::Recording& recording, simhost::HostInput& input);

// The models, each once, that hold a value of the edit's name: the model it
// names, when it names one and that model holds one.
std::vector<std::string> ModelsHolding(const std::vector<ModelValues>& lists, const ValueEdit& edit);

// A one-line error naming two edits that reach one value of one model (by
// its name, or by the one model that holds the name); empty when each value
// is edited once at most.
std::string EditsOfOneValue(const std::vector<ModelValues>& lists, const std::vector<ValueEdit>& edits);

}  // namespace session
