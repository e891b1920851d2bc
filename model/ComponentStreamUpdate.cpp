// A component's stored values written back into its model on a refresh:
// the values the host kept in the component's stream from the previous
// transfer, edited or not.
#include "model/ComponentPart.h"
#include "model/ComponentQueue.h"
#include "plugin/CQXPlugInObject.h"

HRESULT UpdateComponentFromStream(ComponentWalkRecord& record, ProMdl model, std::u16string_view entry) {
  CQXPlugInObject& plugIn = *record.plugIn;
  BstrHolder streamName;
  if (const HRESULT hr = plugIn.LookUpPartStream(entry, streamName.Put(), 0); FAILED(hr)) return hr;
  ComPtr<IStream> stream;
  if (const HRESULT hr = OpenStreamCopy(record.storage.Get(), streamName, stream.Put()); FAILED(hr)) return hr;
  if (!stream) return E_FAIL;
  const BstrHolder storedName = BstrHolder::Adopt(plugIn.GetStoredPartName());
  record.collector->SetupPart(model, 1, UpdateQueue().Front(), &plugIn, record.hostModel.Get(),
                              plugIn.GetGeometryMode(), 0, storedName.View());
  int changed = 0;
  const HRESULT hr = record.collector->ApplyParameterUpdate(BstrHolder(entry), stream.Get(), &changed);
  if (FAILED(hr)) return hr;
  if (changed == 1) plugIn.SetRefreshFlag(1);
  return hr;
}
