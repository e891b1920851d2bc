/*
 * Adds a property record to the shared Recording for each CreateProperty call and hands out an
 * object that refers to it by id; SetValue later overwrites that record's value.
 */
#include "sim/host/RecordingPropertySet.h"

#include "sim/host/HostValues.h"

namespace simhost {

HRESULT RecordingProperty::SetValue(VARIANT value) {
  return Run("HostProperty::SetValue", [&] {
    Rec().Property(id_).value = ValueOf(value);
    return S_OK;
  });
}

HRESULT RecordingPropertySet::CreateProperty(LONG type, BSTR name, LONG flag, HostProperty** property) {
  if (!property) return E_POINTER;
  *property = nullptr;
  return Run("HostPropertySet::CreateProperty", [&] {
    PropertyRecord record;
    record.type = type;
    record.name = TextOf(name);
    record.flag = flag;
    // The id AddProperty returns is the only link between the handed-out property and its record.
    const int id = Rec().AddProperty(std::move(record));
    return HandOut<RecordingProperty>(Shared(), property, id);
  });
}

}  // namespace simhost
