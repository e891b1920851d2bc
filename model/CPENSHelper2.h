// The link between the CAD program and the host's named-selection manager.
#pragma once

// Opens the manager on the model shown in the current window (the
// named-selection command).
void OpenNamedSelectionManager();
// Closes the manager and lets the link go (the end of the application).
void ReleaseNamedSelectionHelper();
