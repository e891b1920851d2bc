// A selective update: only the components the host names by their paths are
// read; every other one gets a host part without geometry, named with its
// component key, in the transfer pass and in the update pass.
#include "host/IOrvBSTRColl.h"
#include "model/ComponentPart.h"
#include "model/ComponentQueue.h"
#include "plugin/CQXPlugInObject.h"

namespace {

// Whether the host named the entry's path among the parts to update. Without
// a list of names, or when the list cannot answer, every component counts
// as selected: reading a part again is never wrong.
bool IsSelected(std::u16string_view entry, CQXPlugInObject& plugIn) {
  const ComPtr<IUnknown> names = ComPtr<IUnknown>::Adopt(plugIn.GetSelectivePartName());
  ComPtr<IOrvBSTRColl> list;
  if (!names || FAILED(names.As(list)) || !list) return true;
  LONG index = 0;
  const HRESULT found = list->FindItem(BstrHolder(ComponentPathPart(entry)), &index);
  return FAILED(found) || (found == S_OK && index >= 1);
}

// A host part without geometry under the level's host part, named with the
// component key; the attach's result (a success may hand out no part).
HRESULT AttachUnselectedPart(std::u16string_view entry, ComponentWalkRecord& record, ComPtr<HostPart>& part) {
  const HRESULT hr = record.hostModel->AttachGeometry(record.hostPart.Get(), nullptr, part.Put());
  if (SUCCEEDED(hr) && part) part->SetName(BstrHolder(ComponentKey(entry)));
  return hr;
}

}  // namespace

int HandleUnselectedComponent(std::u16string_view entry, ComponentWalkRecord& record, int type, HostPart** part) {
  if (part) *part = nullptr;
  if (IsSelected(entry, *record.plugIn)) return 0;
  ComPtr<HostPart> made;
  // A part the host refuses to make is read as if selected.
  if (FAILED(AttachUnselectedPart(entry, record, made)) || !made) return 0;
  if (part) *part = made.Detach();
  if (type == PRO_MDL_ASSEMBLY) return 0;  // its components follow, each on its own
  ComponentQueue().TakeFront();
  return 1;
}

HRESULT HandleUnselectedUpdateComponent(ComponentWalkRecord& record, std::u16string_view entry) {
  if (IsSelected(entry, *record.plugIn)) return E_FAIL;
  ComPtr<HostPart> made;
  const HRESULT hr = AttachUnselectedPart(entry, record, made);
  if (FAILED(hr)) return hr;
  // Dealt with on any success: the pass must never fall out of step.
  UpdateQueue().TakeFront();
  return S_OK;
}
