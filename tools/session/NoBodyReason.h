// Why a transfer sent no body, as far as the session can tell from the
// models it holds and the host's settings, in words for the user: the parts
// hold only kinds of body the settings leave out (with the setting that
// sends each); parts of mixed dimension (several kinds the settings send)
// were skipped because the mixed-dimension choice (MixedBodyChoice) keeps
// none of their kinds (with the choice that keeps them); or the facet modes
// could not mesh the faces that were to be sent.
#pragma once

#include <string>

#include "sim/host/SettingsValues.h"

namespace session {

// Empty when neither explains it.
std::string NoBodyReason(const simhost::SettingsValues& settings);

}  // namespace session
