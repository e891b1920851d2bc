// The standard descriptors 0, 1 and 2, open before the tool opens anything.
// A process started with one closed (`>&-`, `2>&-`, as cron jobs, daemons
// and some supervisors start programs) would give its number to the next
// file it opens, which a print would then write into and the reader's
// process would take for its own standard stream.
#pragma once

namespace session {

// Opens each of 0, 1 and 2 that is closed on /dev/null; false when one
// could not be opened there (no /dev/null).
bool OpenStandardDescriptors();

// Whether the descriptor (0, 1 or 2) was closed when OpenStandardDescriptors
// opened it on /dev/null.
bool StartedClosed(int descriptor);

}  // namespace session
