// A host part. One object serves both part interfaces but answers only the
// one of its kind: HostPart for a part made by AttachGeometry or
// AttachSharedGeometry, HostAssemblyPart for one made by CreatePart or
// CreateChildPart, so a call on the wrong kind of part shows.
#pragma once

#include "host/HostAssemblyPart.h"
#include "host/HostPart.h"
#include "platform/ComObject.h"
#include "sim/host/HostObject.h"
#include "sim/host/RecordedObject.h"

namespace simhost {

class RecordingPart : public platform::ComObject<RecordingPart, HostPart, HostAssemblyPart, ISimRecorded>,
                      private HostObject {
 public:
  RecordingPart(std::shared_ptr<Recording> recording, int id) : HostObject(std::move(recording)), id_(id) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override;

  // HostPart
  HRESULT GetId(LONG* id) override;
  HRESULT GetName(BSTR* name) override;
  HRESULT SetName(BSTR name) override;  // both interfaces
  HRESULT SetVolume(double volume) override;
  HRESULT SetUnitSystem(LONG index) override;
  HRESULT SetDocumentName(BSTR name) override;
  HRESULT GetTransform(HostMatrix4** matrix) override;
  HRESULT SetTransform(HostMatrix4* matrix) override;
  HRESULT GetEntityRoot(IUnknown** root) override;
  HRESULT QueryVolumeNeeded(LONG* needed) override;
  HRESULT AddParameter(HostParameter* parameter) override;
  HRESULT AddNamedSelection(LONG kind, BSTR name, LONG entityId, HostItem** item) override;
  HRESULT AddItemCopy(HostItem* item, HostItem** copy) override;
  HRESULT GetItems(LONG kind, HostItemList** items) override;
  HRESULT SetFingerprint(BSTR fingerprint) override;
  HRESULT SetCentreOfGravity(HostPoint* point) override;
  HRESULT SetInertia(HostMatrix3* tensor) override;
  HRESULT SetPropertySet(HostProperty* property, IUnknown** result) override;  // both interfaces

  // HostAssemblyPart
  HRESULT RemoveChild(HostAssemblyPart* child) override;
  HRESULT AddAssemblyParameter(HostParameter* parameter) override;
  HRESULT AddItem(LONG kind, BSTR name, HostItem** item, LONG flag) override;
  HRESULT GetChildren(LONG level, HostPartList** children) override;

  int RecordId() override { return id_; }

 private:
  PartRecord& Record() { return Rec().Part(id_); }
  bool IsAssemblyKind();
  HRESULT Add(HostParameter* parameter, bool assembly);

  int id_;
};

// Hands out a new part object for the record id, as the interface of its kind.
HRESULT ReturnPart(const std::shared_ptr<Recording>& recording, int id, REFIID riid, void** part);

}  // namespace simhost
