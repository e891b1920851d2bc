// The CAD session itself: configuration options, the simulation mode and the
// end of the TOOLKIT application.
#pragma once

#include "creo/Handles.h"

ProError ProConfigoptGet(const char16_t* option, ProPath value);
ProError ProConfigoptSet(const char16_t* option, const char16_t* value);
// Whether the CAD program runs in its simulation mode.
ProError ProMechanicaIsActive(bool* active);
// Ends the TOOLKIT application (the CAD program then calls the module's end entry).
ProError TkApplicationEnd();
