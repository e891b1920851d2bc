// What a refresh write-back writes into: a model's driving dimensions and
// its own parameters by their upper-cased names, read once per write-back,
// so that each stored value finds what it names without visiting the whole
// model again.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "creo/Toolkit.h"

// The narrow, upper-cased form in which a stored value's name is compared
// with the model's names.
std::string UpdateNameOf(std::u16string_view storedName);

class UpdateTargets {
 public:
  // Visits the model's driving dimensions; one whose symbol can't be read
  // can't be named and is left out.
  explicit UpdateTargets(ProMdl model);

  // The dimensions with that symbol, in visit order (none: empty).
  const std::vector<ProDimension>& Dimensions(const std::string& name) const;
  // The model's first own parameter of that name; null when it has none or
  // can't be made a model item. They are visited at the first ask.
  ProParameter* Parameter(const std::string& name);

 private:
  // Visit actions: each item goes under its name.
  ProError OnDimension(ProDimension* dimension, ProError status);
  ProError OnParameter(ProParameter* parameter, ProError status);

  ProMdl model_;
  std::unordered_map<std::string, std::vector<ProDimension>> dimensions_;
  bool parametersRead_ = false;
  std::unordered_map<std::string, ProParameter> parameters_;
};
