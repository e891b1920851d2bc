/*
 * Registers one creation function for each host class id, each bound to the shared recording and
 * an operation name in its failure plan. A creation first passes through the plan: an injected
 * failure is returned, and a succeed-empty answer gives S_OK with *ppv null. Otherwise a recording
 * object is made and queried for the requested interface. UnregisterHostClasses removes the same
 * class ids again.
 */
#include "sim/host/HostClasses.h"

#include <string>

#include "host/ClassIds.h"
#include "platform/ClassRegistry.h"
#include "sim/common/MemoryShortage.h"
#include "sim/host/RecordingBstrCollection.h"
#include "sim/host/RecordingBuilder.h"
#include "sim/host/RecordingConnection.h"
#include "sim/host/RecordingDoubleList.h"
#include "sim/host/RecordingMatrix3.h"
#include "sim/host/RecordingMatrix4.h"
#include "sim/host/RecordingModel.h"
#include "sim/host/RecordingParameter.h"
#include "sim/host/RecordingPluginRegistry.h"
#include "sim/host/RecordingPropertySet.h"
#include "sim/host/RecordingSelectionManager.h"
#include "sim/host/RecordingSettings.h"

namespace simhost {
namespace {

template <class T>
platform::CreateFunction Creator(std::shared_ptr<Recording> recording, std::string operation) {
  // The function holds its own copy of the recording shared_ptr, so each copy of the function
  // keeps the recording alive.
  return [recording, operation](IUnknown* outer, REFIID riid, void** ppv) -> HRESULT {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    // Aggregation is refused, and *ppv is already null for this path.
    if (outer) return CLASS_E_NOAGGREGATION;
    try {
      // The call is counted before any object is made, so failed and empty creations still appear
      // in the plan's counts.
      const HRESULT injected = recording->faults.Enter(operation);
      if (FAILED(injected)) return injected;
      // The succeed-empty path returns S_OK with *ppv left null.
      if (injected == FaultPlan::kSucceedEmpty) return S_OK;
      ComPtr<T> object = platform::MakeComObject<T>(recording);
      if (!object) {
        simcommon::NoteMemoryShortage();
        return E_OUTOFMEMORY;
      }
      // An interface the object lacks is reported through QueryInterface's own result.
      return object->QueryInterface(riid, ppv);
    } catch (const std::bad_alloc&) {
      simcommon::NoteMemoryShortage();
      return E_OUTOFMEMORY;
    } catch (...) {
      // Any other exception, including one from a plan action run inside Enter, becomes E_FAIL and
      // does not leave the creation function.
      return E_FAIL;
    }
  };
}

struct ClassEntry {
  const CLSID* clsid;
  platform::CreateFunction (*creator)(std::shared_ptr<Recording>, std::string);
  const char* operation;
};

// Each entry's operation string is the name under which its creations are counted and matched in
// FaultPlan.
const ClassEntry kClasses[] = {
    {&CLSID_HostSettings, &Creator<RecordingSettings>, "HostSettings::Create"},
    {&CLSID_HostModel, &Creator<RecordingModel>, "HostModel::Create"},
    {&CLSID_HostConnection, &Creator<RecordingConnection>, "HostConnection::Create"},
    {&CLSID_HostPluginRegistry, &Creator<RecordingPluginRegistry>, "HostPluginRegistry::Create"},
    {&CLSID_HostGeometryBuilder, &Creator<RecordingBuilder>, "HostGeometryBuilder::Create"},
    {&CLSID_HostParameter, &Creator<RecordingParameter>, "HostParameter::Create"},
    {&CLSID_HostPropertySet, &Creator<RecordingPropertySet>, "HostPropertySet::Create"},
    {&CLSID_HostMatrix4, &Creator<RecordingMatrix4>, "HostMatrix4::Create"},
    {&CLSID_HostMatrix3, &Creator<RecordingMatrix3>, "HostMatrix3::Create"},
    {&CLSID_HostDoubleList, &Creator<RecordingDoubleList>, "HostDoubleList::Create"},
    {&CLSID_OrvBSTRColl, &Creator<RecordingBstrCollection>, "IOrvBSTRColl::Create"},
    {&CLSID_NamedSelectionManager, &Creator<RecordingSelectionManager>, "NamedSelectionManager::Create"},
};

}  // namespace

void RegisterHostClasses(const std::shared_ptr<Recording>& recording) {
  // Each call builds fresh creators bound to the given recording, one for each entry in kClasses.
  for (const ClassEntry& entry : kClasses)
    platform::ClassRegistry::Register(*entry.clsid, entry.creator(recording, entry.operation));
}

void UnregisterHostClasses() {
  for (const ClassEntry& entry : kClasses) platform::ClassRegistry::Unregister(*entry.clsid);
}

}  // namespace simhost
