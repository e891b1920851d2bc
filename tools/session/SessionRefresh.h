// The second transfer of a session: the host hands back the streams it kept
// from the first (with the values the user edited in the host) and the
// module refreshes the model from them, reading again only what changed.
#pragma once

#include <string>
#include <vector>

#include "host/IPmPlugIn.h"
#include "sim/host/HostInput.h"
#include "sim/host/Recording.h"
#include "tools/session/SessionOptions.h"

namespace session {

// The host parts of a refresh that carry a model's data, each name once:
// read again (with geometry read in the refresh, its own or shared) or
// reused (made without geometry, under a name the host held a part of).
struct RefreshSummary {
  std::vector<std::string> readAgain;
  std::vector<std::string> reused;
};

// The host's input from the host model its last save wrote, each edit
// applied to the values of that name of the one model that holds one (in
// each of its instances), or of the model it names; a one-line error for
// two edits of one value, a name that several models hold and the edit
// does not aim at one of, a name the host holds no value of or did not
// receive as an editable number, or a selected path that names no part of
// that host model (no component, or a sub-assembly, whatever the geometry
// mode made for it).
std::string RefreshInput(const simhost::Recording& recording, const SessionOptions& options, simhost::HostInput& input);

// GetAssembly with the input's streams, or SelectiveUpdate with the selected
// part names when there are any.
HRESULT RunRefresh(IPmPlugIn& plugIn, BSTR document, const simhost::HostInput& input,
                   const std::vector<std::string>& selectedParts);

RefreshSummary SummarizeRefresh(const simhost::Recording& recording, int model);

// "read again: a, b; reused: c" ("none" for an empty list).
std::string FormatRefreshSummary(const RefreshSummary& summary);

}  // namespace session
