// A plug-in object after Initialize, with host parts made the way the
// transfer makes them, for driving the model-data steps one at a time.
#pragma once

#include "../plugin/PlugInFixture.h"
#include "PlugInRecordAccess.h"
#include "host/HostAssemblyPart.h"
#include "host/HostPart.h"

class ModelDataTest : public PlugInTest {
 protected:
  // Initialises the plug-in with Settings().
  void SetUp() override;
  virtual simhost::SettingsValues Settings() const { return NoGeometry(); }

  // A part made by HostModel::CreatePart.
  ComPtr<HostAssemblyPart> NewAssemblyPart();
  // A part made by HostModel::AttachGeometry under a new assembly-kind part,
  // from a builder that made that many solid bodies (their entity ids in
  // bodyIds when given).
  ComPtr<HostPart> NewGeometryPart(int bodies = 0, std::vector<LONG>* bodyIds = nullptr);
  // What the host recorded for one of its parts.
  const simhost::PartRecord& Record(IUnknown* part) const;
  // The transform's 16 elements as the host stored them, (first, second) at
  // 4 * first + second; NaN where never set.
  static std::vector<double> Elements(const simhost::MatrixRecord<4>& matrix);
};
