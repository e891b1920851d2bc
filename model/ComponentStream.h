// The stream the host kept for a component's part from the previous
// transfer, opened for reading with the transfer context set up on the
// part: the update pass writes its values back, the record pass reads its
// stored transform.
#pragma once

#include <string_view>

#include "creo/Toolkit.h"
#include "model/ComponentWalkRecord.h"
#include "platform/Storage.h"

// S_OK with the stream at its start; the failure when no stream is stored
// for the entry or it does not open. mode: the context's model mode.
HRESULT OpenComponentStream(ComponentWalkRecord& record, ProMdl model, std::u16string_view entry, int mode,
                            IStream** stream);
