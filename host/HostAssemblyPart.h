// An assembly's host part or a container, made by HostModel::CreatePart or
// HostModel::CreateChildPart: it receives the parts of its components.
#pragma once

#include "platform/Unknown.h"

struct HostItem;
struct HostParameter;
struct HostPartList;
struct HostProperty;

struct HostAssemblyPart : IUnknown {
  virtual HRESULT SetName(BSTR name) = 0;
  virtual HRESULT RemoveChild(HostAssemblyPart* child) = 0;
  virtual HRESULT AddAssemblyParameter(HostParameter* parameter) = 0;
  virtual HRESULT AddItem(LONG kind, BSTR name, HostItem** item, LONG flag) = 0;
  virtual HRESULT GetChildren(LONG level, HostPartList** children) = 0;
  // The old-name property of a part read in the old naming scheme goes to the
  // part made by CreatePart, so this part takes a property set as well.
  virtual HRESULT SetPropertySet(HostProperty* property, IUnknown** result) = 0;

 protected:
  ~HostAssemblyPart() = default;
};
QX_DECLARE_IID(HostAssemblyPart, 0x1C4090DE, 0xA731, 0x40F9, 0x8F, 0xB5, 0xB1, 0x9E, 0xAE, 0xE9, 0xF8, 0x65);
