// The named-selection manager link is not built yet: the command opens
// nothing and there is nothing to release. Its own definitions replace these.
#include "model/CPENSHelper2.h"

void OpenNamedSelectionManager() {}

void ReleaseNamedSelectionHelper() {}
