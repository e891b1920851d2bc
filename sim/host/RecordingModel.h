// The host model: makes the parts, answers message texts, and writes the
// whole model as JSON when asked to save it.
#pragma once

#include "host/HostModel.h"
#include "platform/ComObject.h"
#include "sim/host/HostObject.h"

namespace simhost {

class RecordingModel : public platform::ComObject<RecordingModel, HostModel>, private HostObject {
 public:
  explicit RecordingModel(std::shared_ptr<Recording> recording) : HostObject(std::move(recording)) {}

  HRESULT Reset() override;
  HRESULT SaveToFile(BSTR path, LONG option1, LONG option2) override;
  HRESULT GetMessageText(LONG context, BSTR key, BSTR* text) override;
  HRESULT AttachGeometry(HostAssemblyPart* parent, HostGeometryBuilder* builder, HostPart** part) override;
  HRESULT AttachSharedGeometry(HostAssemblyPart* parent, HostPart* earlier, HostPart** part) override;
  HRESULT CreatePart(HostAssemblyPart** part) override;
  HRESULT CreateChildPart(HostAssemblyPart* parent, HostAssemblyPart** part) override;

 private:
  // The id of a part of the current model given as a parent; 0 when it is none.
  int ParentId(IUnknown* parent);
  HRESULT MakePart(PartRecord::Made made, int parent, REFIID riid, void** part);
};

}  // namespace simhost
