// A component's stored values written back into its model on a refresh:
// the values the host kept in the component's stream from the previous
// transfer, edited or not.
#include "model/ComponentPart.h"
#include "model/ComponentStream.h"
#include "plugin/CQXPlugInObject.h"

HRESULT UpdateComponentFromStream(ComponentWalkRecord& record, ProMdl model, std::u16string_view entry) {
  ComPtr<IStream> stream;
  if (const HRESULT hr = OpenComponentStream(record, model, entry, 1, stream.Put()); FAILED(hr)) return hr;
  int changed = 0;
  const HRESULT hr = record.collector->ApplyParameterUpdate(BstrHolder(entry), stream.Get(), &changed);
  if (FAILED(hr)) return hr;
  if (changed == 1) record.plugIn->SetRefreshFlag(1);
  return hr;
}
