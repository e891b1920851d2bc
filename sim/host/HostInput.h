// What the host hands back on a refresh: from the parts of an earlier host
// model, the "StreamNames" map, one part stream per named part that carries
// geometry (its editable parameter values, fingerprint, reference keys and
// transform; a stored reference "Ref:N" stands for the key held as N) and
// the root part's "Assembly" stream. A part that came without
// geometry (passed as unchanged, or not selected) keeps what the host held
// for it from the transfers saved before. A test may edit the values before
// the streams are written.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "sim/host/HostStorage.h"
#include "sim/host/HostStreams.h"
#include "sim/host/Recording.h"

namespace simhost {

struct HostInput {
  StreamNames names;
  std::vector<std::pair<std::u16string, PartStream>> parts;  // stream name, stream
  AssemblyStream assembly;
};

// The input of the given host model generation (see SaveRecord::model),
// built on the saved generations before it.
HostInput InputFrom(const Recording& recording, int model);
// The streams of an input, ready for MakeHostStorage.
std::vector<NamedStream> InputStreams(const HostInput& input, ByteOrder order);

}  // namespace simhost
