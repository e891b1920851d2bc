// Refreshes of assemblies: a first transfer, then the host hands back what
// it kept of it (its input streams, edited or not) and the same assembly is
// transferred again.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "AssemblyFixture.h"
#include "sim/host/HostInput.h"

class AssemblyRefreshTest : public AssemblyTest {
 protected:
  // Geometry mode 0, with smart update or without; with parameters, at
  // level 1 (values and dimensions reach the host).
  static simhost::SettingsValues RefreshSettings(bool transferParameters, bool smart);
  // The same with smart update.
  static simhost::SettingsValues Smart(bool transferParameters = false);

  // What the host kept of the model it saved last, edited, as an input
  // storage in the given byte order.
  ComPtr<IStorage> StoredInput(const std::function<void(simhost::HostInput&)>& edit = {},
                               simhost::ByteOrder order = simhost::ByteOrder::Little);
  // GetAssembly of the current model with the input; the events start anew.
  HRESULT Refresh(IStorage* input);

  // The saved parts that were read (made with a geometry builder or sharing
  // an earlier one's) and those passed as unchanged (no builder), by name.
  std::vector<std::u16string> ReadParts() const;
  std::vector<std::u16string> ReusedParts() const;
  // How often the host heard that parts were passed as unchanged.
  int SmartWarnings() const;

  // top: p1, sub (p2, inner (p4)), p3; every part a block of length d0
  // (10, 20, 30 and 40).
  sim::Model& NestedTree();
  // The component key of the nested tree's component of that part model.
  std::u16string KeyOf(std::u16string_view model) const;
  std::vector<std::pair<std::u16string, std::u16string>> keys_;  // part model, component key
  std::u16string p4Path_;                                         // the path part of p4's entry
};

// The stream the host keeps for the part of that name (a component key).
simhost::PartStream* StoredStreamOf(simhost::HostInput& input, std::u16string_view partName);
// Sets the host's value of that name in the part's stream, adding it when
// the host holds none.
void SetStoredValue(simhost::HostInput& input, std::u16string_view partName, std::u16string name, double value);

// A block whose length is the dimension d0.
sim::Model& DimensionedBox(std::u16string name, double length);
