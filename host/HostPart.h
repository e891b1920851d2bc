// A part's own host part, made by HostModel::AttachGeometry or
// HostModel::AttachSharedGeometry: it carries the geometry and everything
// read from the part. Item kinds: 0 named selection, 2 material,
// 3 coordinate system, 11 body name, 26 work point.
#pragma once

#include "platform/Unknown.h"

struct HostMatrix3;
struct HostMatrix4;
struct HostParameter;
struct HostItem;
struct HostItemList;
struct HostPoint;
struct HostProperty;

struct HostPart : IUnknown {
  virtual HRESULT GetId(LONG* id) = 0;
  virtual HRESULT GetName(BSTR* name) = 0;
  virtual HRESULT SetName(BSTR name) = 0;
  virtual HRESULT SetVolume(double volume) = 0;
  virtual HRESULT SetUnitSystem(LONG index) = 0;
  virtual HRESULT SetDocumentName(BSTR name) = 0;
  virtual HRESULT GetTransform(HostMatrix4** matrix) = 0;
  virtual HRESULT SetTransform(HostMatrix4* matrix) = 0;
  // The root of the part's entities; it offers HostEntityContainer.
  virtual HRESULT GetEntityRoot(IUnknown** root) = 0;
  // 1 when the host wants the volume.
  virtual HRESULT QueryVolumeNeeded(LONG* needed) = 0;
  virtual HRESULT AddParameter(HostParameter* parameter) = 0;
  virtual HRESULT AddNamedSelection(LONG kind, BSTR name, LONG entityId, HostItem** item) = 0;
  virtual HRESULT AddItemCopy(HostItem* item, HostItem** copy) = 0;
  virtual HRESULT GetItems(LONG kind, HostItemList** items) = 0;
  virtual HRESULT SetFingerprint(BSTR fingerprint) = 0;
  virtual HRESULT SetCentreOfGravity(HostPoint* point) = 0;
  virtual HRESULT SetInertia(HostMatrix3* tensor) = 0;
  virtual HRESULT SetPropertySet(HostProperty* property, IUnknown** result) = 0;

 protected:
  ~HostPart() = default;
};
QX_DECLARE_IID(HostPart, 0xF798BCA5, 0x84BA, 0x47B3, 0xA6, 0x5F, 0x1E, 0x40, 0x29, 0x5C, 0x8F, 0x92);
