/*
 * Implements a part object: a handle on one part record by id that acts as either a plain part or
 * an assembly part, depending on how the model made it. Setters write fields of the record, and
 * adders make or look up other records (parameters, items, properties) and append their ids to the
 * part's lists. Matrices handed in are copied through MatrixOf, which keeps the record of which
 * elements were set when the matrix is one of ours. Lists and the entity root are handed out as
 * new objects over snapshots of ids.
 */
#include "sim/host/RecordingPart.h"

#include <algorithm>

#include "host/HostItem.h"
#include "host/HostMatrix3.h"
#include "host/HostMatrix4.h"
#include "host/HostParameter.h"
#include "host/HostPoint.h"
#include "host/HostProperty.h"
#include "sim/host/HostValues.h"
#include "sim/host/RecordingEntityRoot.h"
#include "sim/host/RecordingItem.h"
#include "sim/host/RecordingMatrix4.h"
#include "sim/host/RecordingPartList.h"

namespace simhost {
namespace {

// The elements of a matrix the module hands over: ours tell which were set;
// another's are read whole through its interface.
template <std::size_t N>
std::optional<MatrixRecord<N>> MatrixOf(IUnknown* matrix) {
  MatrixRecord<N> record;
  ComPtr<ISimRecordedMatrix> ours;
  if (SUCCEEDED(matrix->QueryInterface(IID_ISimRecordedMatrix, ours.PutVoid()))) {
    const std::vector<std::optional<double>> elements = ours->Elements();
    // A recorded matrix of another size, such as a 3x3 passed as a transform, is refused.
    if (elements.size() != N * N) return std::nullopt;
    std::copy(elements.begin(), elements.end(), record.elements.begin());
    return record;
  }
  ComPtr<HostMatrix4> other;
  // A foreign matrix is accepted only as a 4x4, and every element is read, so all sixteen end up
  // set.
  if (N != 4 || FAILED(matrix->QueryInterface(IID_HostMatrix4, other.PutVoid()))) return std::nullopt;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double value = 0;
      if (FAILED(other->GetElement(i, j, &value))) return std::nullopt;
      record.At(i, j) = value;
    }
  return record;
}

}  // namespace

HRESULT ReturnPart(const std::shared_ptr<Recording>& recording, int id, REFIID riid, void** part) {
  ComPtr<RecordingPart> made = platform::MakeComObject<RecordingPart>(recording, id);
  // A null result from MakeComObject is taken as out of memory.
  if (!made) return E_OUTOFMEMORY;
  // The QueryInterface below refuses the interface that does not match the part's kind, so asking
  // for the wrong one fails with E_NOINTERFACE.
  return made->QueryInterface(riid, part);
}

bool RecordingPart::IsAssemblyKind() {
  const PartRecord::Made made = Record().made;
  // Parts from CreatePart and CreateChildPart are assemblies; parts from the two attach calls are
  // plain parts.
  return made == PartRecord::Made::CreatePart || made == PartRecord::Made::CreateChildPart;
}

HRESULT RecordingPart::QueryInterface(REFIID riid, void** ppv) {
  // Hides HostPart from assembly parts and HostAssemblyPart from plain ones, so each object
  // answers as one kind only; every other interface goes to the base.
  if (ppv && ((riid == IID_HostPart && IsAssemblyKind()) || (riid == IID_HostAssemblyPart && !IsAssemblyKind()))) {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  return ComObject::QueryInterface(riid, ppv);
}

HRESULT RecordingPart::GetId(LONG* id) {
  if (!id) return E_POINTER;
  return Run("HostPart::GetId", [&] {
    *id = id_;
    return S_OK;
  });
}

HRESULT RecordingPart::GetName(BSTR* name) {
  if (!name) return E_POINTER;
  *name = nullptr;
  return Run("HostPart::GetName", [&] { return ReturnText(Record().name.value_or(u""), name); });
}

HRESULT RecordingPart::SetName(BSTR name) {
  // The same method serves both interfaces, so the operation name follows the part's kind.
  return Run(IsAssemblyKind() ? "HostAssemblyPart::SetName" : "HostPart::SetName", [&] {
    Record().name = TextOf(name);
    return S_OK;
  });
}

HRESULT RecordingPart::SetVolume(double volume) {
  return Run("HostPart::SetVolume", [&] {
    Record().volume = volume;
    return S_OK;
  });
}

HRESULT RecordingPart::SetUnitSystem(LONG index) {
  return Run("HostPart::SetUnitSystem", [&] {
    // Each call appends, so every unit system set is kept in order instead of the last one
    // replacing the rest.
    Record().unitSystems.push_back(index);
    return S_OK;
  });
}

HRESULT RecordingPart::SetDocumentName(BSTR name) {
  return Run("HostPart::SetDocumentName", [&] {
    Record().documentName = TextOf(name);
    return S_OK;
  });
}

HRESULT RecordingPart::GetTransform(HostMatrix4** matrix) {
  if (!matrix) return E_POINTER;
  *matrix = nullptr;
  return Run("HostPart::GetTransform", [&] {
    // A part without a transform hands out the identity, since an empty record reads as identity.
    return HandOut<RecordingMatrix4>(Shared(), matrix, Record().transform.value_or(MatrixRecord<4>{}));
  });
}

HRESULT RecordingPart::SetTransform(HostMatrix4* matrix) {
  return Run("HostPart::SetTransform", [&] {
    if (!matrix) return E_POINTER;
    std::optional<MatrixRecord<4>> elements = MatrixOf<4>(matrix);
    if (!elements) return E_INVALIDARG;
    Record().transform = *elements;
    return S_OK;
  });
}

HRESULT RecordingPart::GetEntityRoot(IUnknown** root) {
  if (!root) return E_POINTER;
  *root = nullptr;
  return Run("HostPart::GetEntityRoot", [&] {
    return HandOut<RecordingEntityRoot>(Shared(), root, id_);
  });
}

HRESULT RecordingPart::QueryVolumeNeeded(LONG* needed) {
  if (!needed) return E_POINTER;
  return Run("HostPart::QueryVolumeNeeded", [&] {
    *needed = Rec().volumeNeeded ? 1 : 0;
    return S_OK;
  });
}

HRESULT RecordingPart::Add(HostParameter* parameter, bool assembly) {
  const int id = RecordIdOf(parameter);
  // No record id means either a null parameter (E_POINTER) or one this recording did not make
  // (E_INVALIDARG).
  if (!id) return parameter ? E_INVALIDARG : E_POINTER;
  // Marks whether it came through the assembly call; adding the same parameter twice lists it
  // twice and keeps the last mark.
  Rec().Parameter(id).assembly = assembly;
  Record().parameters.push_back(id);
  return S_OK;
}

HRESULT RecordingPart::AddParameter(HostParameter* parameter) {
  return Run("HostPart::AddParameter", [&] { return Add(parameter, false); });
}

HRESULT RecordingPart::AddAssemblyParameter(HostParameter* parameter) {
  return Run("HostAssemblyPart::AddAssemblyParameter", [&] { return Add(parameter, true); });
}

HRESULT RecordingPart::AddNamedSelection(LONG kind, BSTR name, LONG entityId, HostItem** item) {
  if (!item) return E_POINTER;
  *item = nullptr;
  return Run("HostPart::AddNamedSelection", [&] {
    ItemRecord record;
    record.kind = kind;
    record.name = TextOf(name);
    record.entityId = entityId;
    const int id = Rec().AddItem(std::move(record));
    // Named selections and items go into separate lists of the part, but all of them live in the
    // recording's one item table.
    Record().namedSelections.push_back(id);
    return ReturnItem(Shared(), id, item);
  });
}

HRESULT RecordingPart::AddItem(LONG kind, BSTR name, HostItem** item, LONG flag) {
  if (!item) return E_POINTER;
  *item = nullptr;
  return Run("HostAssemblyPart::AddItem", [&] {
    ItemRecord record;
    record.kind = kind;
    record.name = TextOf(name);
    record.flag = flag;
    const int id = Rec().AddItem(std::move(record));
    Record().items.push_back(id);
    return ReturnItem(Shared(), id, item);
  });
}

HRESULT RecordingPart::AddItemCopy(HostItem* item, HostItem** copy) {
  if (!copy) return E_POINTER;
  *copy = nullptr;
  return Run("HostPart::AddItemCopy", [&] {
    const int source = RecordIdOf(item);
    if (!source) return item ? E_INVALIDARG : E_POINTER;
    // The copy starts as a full copy of the source record and then notes where it came from.
    ItemRecord record = Rec().Item(source);
    record.copiedFrom = source;
    // Whether the copy joins the named selections or the items depends on having an entity id,
    // which in this file only AddNamedSelection sets.
    const bool selection = record.entityId.has_value();
    const int id = Rec().AddItem(std::move(record));
    (selection ? Record().namedSelections : Record().items).push_back(id);
    return ReturnItem(Shared(), id, copy);
  });
}

HRESULT RecordingPart::GetItems(LONG kind, HostItemList** items) {
  if (!items) return E_POINTER;
  *items = nullptr;
  return Run("HostPart::GetItems", [&] {
    std::vector<int> ids;
    for (const std::vector<int>* list : {&Record().namedSelections, &Record().items})
      for (int id : *list)
        if (Rec().Item(id).kind == kind) ids.push_back(id);
    // Sorted by id, so items from both lists are merged in id order instead of named selections
    // coming first.
    std::sort(ids.begin(), ids.end());
    return HandOut<RecordingItemList>(Shared(), items, std::move(ids), "HostItemList", &ReturnItem);
  });
}

HRESULT RecordingPart::SetFingerprint(BSTR fingerprint) {
  return Run("HostPart::SetFingerprint", [&] {
    Record().fingerprint = TextOf(fingerprint);
    return S_OK;
  });
}

HRESULT RecordingPart::SetCentreOfGravity(HostPoint* point) {
  return Run("HostPart::SetCentreOfGravity", [&] {
    if (!point) return E_POINTER;
    std::array<double, 3> xyz{};
    HRESULT hr = point->GetX(&xyz[0]);
    // Stops at the first failing getter and returns its result, leaving the stored centre
    // unchanged.
    if (SUCCEEDED(hr)) hr = point->GetY(&xyz[1]);
    if (SUCCEEDED(hr)) hr = point->GetZ(&xyz[2]);
    if (FAILED(hr)) return hr;
    Record().centreOfGravity = xyz;
    return S_OK;
  });
}

HRESULT RecordingPart::SetInertia(HostMatrix3* tensor) {
  return Run("HostPart::SetInertia", [&] {
    if (!tensor) return E_POINTER;
    std::optional<MatrixRecord<3>> elements = MatrixOf<3>(tensor);
    if (!elements) return E_INVALIDARG;
    Record().inertia = *elements;
    return S_OK;
  });
}

HRESULT RecordingPart::SetPropertySet(HostProperty* property, IUnknown** result) {
  // result is optional and is only cleared; nothing is returned through it.
  if (result) *result = nullptr;
  return Run(IsAssemblyKind() ? "HostAssemblyPart::SetPropertySet" : "HostPart::SetPropertySet", [&] {
    const int id = RecordIdOf(property);
    if (!id) return property ? E_INVALIDARG : E_POINTER;
    Record().properties.push_back(id);
    return S_OK;
  });
}

HRESULT RecordingPart::RemoveChild(HostAssemblyPart* child) {
  return Run("HostAssemblyPart::RemoveChild", [&] {
    const int id = RecordIdOf(child);
    std::vector<int>& children = Record().children;
    const auto found = std::find(children.begin(), children.end(), id);
    // Only a child of this part can be taken out of it.
    if (!id || found == children.end()) return E_INVALIDARG;
    children.erase(found);
    // The removed part stays among the records but no longer counts as a parent.
    Rec().Part(id).removed = true;
    return S_OK;
  });
}

HRESULT RecordingPart::GetChildren(LONG level, HostPartList** children) {
  if (!children) return E_POINTER;
  *children = nullptr;
  return Run("HostAssemblyPart::GetChildren", [&] {
    if (level != 1) return E_INVALIDARG;  // only the direct children are listed
    // Only the number of children is passed to the list, not their ids.
    return HandOut<RecordingPartList>(Shared(), children, static_cast<LONG>(Record().children.size()));
  });
}

}  // namespace simhost
