/*
 * Looks up the stream name stored for the entry, opens that stream from the record's storage
 * through OpenStreamCopy, then sets the collector up on the model with the given mode.
 */
#include "model/ComponentStream.h"

#include "plugin/CQXPlugInObject.h"

HRESULT OpenComponentStream(ComponentWalkRecord& record, ProMdl model, std::u16string_view entry, int mode,
                            IStream** stream) {
  CQXPlugInObject& plugIn = *record.plugIn;
  BstrHolder streamName;
  if (const HRESULT hr = plugIn.LookUpPartStream(entry, streamName.Put(), 0); FAILED(hr)) return hr;
  // A failed lookup or open returns before SetupPart, so the collector is set up only when a
  // stream is at hand.
  if (const HRESULT hr = OpenStreamCopy(record.storage.Get(), streamName, stream); FAILED(hr)) return hr;
  const BstrHolder storedName = BstrHolder::Adopt(plugIn.GetStoredPartName());
  record.collector->SetupPart(model, mode, entry, &plugIn, record.hostModel.Get(), plugIn.GetGeometryMode(), 0,
                              storedName.View());
  return S_OK;
}
