// Assemblies built in the simulated session and transferred through the
// whole road (GetAssembly), with what the host saved at hand.
//
// The standard tree:
//   top: p1 (at (1, 2, 3)), sub (turned a quarter about z, moved 10 in x)
//        holding p2 (raised 5), p3 (at (0, 20, 0))
#pragma once

#include <string>
#include <vector>

#include "../plugin/PlugInFixture.h"
#include "PlugInRecordAccess.h"
#include "model/ComponentQueue.h"

class AssemblyTest : public PlugInTest {
 protected:
  // A block of the given size from the origin.
  sim::Model& BoxPart(std::u16string name, double x = 10, double y = 6, double z = 4);
  // Sub-assemblies level1 ... levelN, each holding the next; the last holds
  // the part leaf. Answers level1.
  sim::Model& Chain(int levels);
  // The standard tree; the ids of its component features.
  sim::Model& StandardTree();
  int p1_ = 0, sub_ = 0, p2_ = 0, p3_ = 0;

  // The settings of a transfer: the geometry mode, whether parameters are
  // transferred, whether further instances share their geometry.
  static simhost::SettingsValues Settings(int geometryMode, bool transferParameters = false, bool share = false);

  // Initialize with the settings, show the root and transfer it.
  HRESULT Transfer(sim::Model& root, const simhost::SettingsValues& settings);
  // The entries the count pass gives for the root with these settings.
  std::vector<std::u16string> CountedEntries(sim::Model& root, const simhost::SettingsValues& settings);

  // The host parts of the model the host saved, in the order made.
  std::vector<const simhost::PartRecord*> SavedParts() const;
  const simhost::PartRecord* SavedPart(std::u16string_view name) const;
  // The names of the saved parts made by AttachGeometry or
  // AttachSharedGeometry, in the order made.
  std::vector<std::u16string> SavedGeometryNames() const;
  // The transform of the component of that path as the host must hold it:
  // element (first, second) at 4 * first + second.
  std::vector<double> ExpectedTransform(sim::Model& root, const std::vector<int>& ids) const;
  // The key of the component of that model at that path of feature ids.
  static std::u16string Key(std::u16string_view model, const std::vector<int>& ids);
  // The warning event of a component (or the root's own bodies) left out.
  static std::string SkipWarning(std::string_view name);
  // What the host holds; NaN where never set.
  static std::vector<double> Elements(const simhost::PartRecord& part);
};

// Element-wise nearness of two transforms.
::testing::AssertionResult SameTransform(const std::vector<double>& actual, const std::vector<double>& expected,
                                         double tolerance = 1e-9);
