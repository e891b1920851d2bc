// A part's stored record in its input stream: the fingerprint the part had,
// the references the host kept for its entities and, with smart update, the
// transform it had.
#include <algorithm>
#include <cmath>

#include "platform/Bstr.h"
#include "platform/BstrHolder.h"
#include "plugin/CQXPlugInObject.h"
#include "plugin/QXIStream.h"
#include "plugin/ReadBstrFromStream.h"
#include "transfer/PartDataCollector.h"
#include "transfer/PartStreamEntries.h"

HRESULT PartDataCollector::ReadPartRecord(IStream* stream, BSTR* fingerprint, double transform[16]) {
  if (!stream || !fingerprint || !transform) return E_POINTER;
  QXIStream reader(stream, QXIStream::kModeRead);
  if (!ReadKnownVersion(reader, plugIn)) return E_FAIL;
  std::int32_t partId = 0;
  reader.ReadInt32Array(&partId, 1);
  std::int32_t count = 0;
  reader.ReadInt32Array(&count, 1);
  PartStreamEntry entry;
  for (std::int32_t i = 0; i < count && ReadPartStreamEntry(reader, entry); ++i) {
  }

  std::int32_t hasFingerprint = 0;
  reader.ReadInt32Array(&hasFingerprint, 1);
  if (hasFingerprint > 0 && !reader.Failed()) {
    // A fingerprint the stream holds only in part is no fingerprint.
    BstrHolder stored;
    ReadBstrFromStream(reader, stored.Put());
    if (!reader.Failed()) {
      SysFreeString(*fingerprint);
      *fingerprint = stored.Detach();
    }
  }

  std::int32_t blockSize = 0;
  reader.ReadInt32Array(&blockSize, 1);
  if (blockSize > 0) SkipPartStreamBytes(reader, static_cast<std::uint32_t>(blockSize));
  // Where a block the stream does not hold whole ends, no transform is known
  // to begin.
  if (reader.Failed() || !ReadReferenceData(stream)) return S_OK;

  if (plugIn && plugIn->GetSmartUpdate() != 0) {
    // A transform that is not whole, or holds a value that is not finite,
    // is no transform: the caller's stays.
    double stored[16] = {};
    reader.ReadDoubleArray(stored, 16);
    if (!reader.Failed() && std::all_of(std::begin(stored), std::end(stored), [](double v) { return std::isfinite(v); }))
      std::copy(std::begin(stored), std::end(stored), transform);
  }
  return S_OK;
}
