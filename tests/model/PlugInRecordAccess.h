// Reads and sets fields of the plug-in object's record that the assembly
// road would set, so the model-data steps can be driven one at a time.
#pragma once

#include "plugin/CQXPlugInObject.h"

struct PlugInRecordAccess {
  static void SetRootModel(CQXPlugInObject& plugIn, ProMdl model) { plugIn.m_rootModel = model; }
  static void SetCurrentHostPart(CQXPlugInObject& plugIn, HostAssemblyPart* part) {
    plugIn.m_pCurrentHostPart = part;
  }
  static void SetExpectedLengthUnit(CQXPlugInObject& plugIn, std::u16string_view unit) {
    plugIn.m_bsLengthUnit.Assign(unit);
  }
};
