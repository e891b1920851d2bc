// Windows of the CAD program, named by integer ids.
#pragma once

#include "creo/Handles.h"

ProError ProWindowCurrentGet(int* window);
ProError ProWindowCurrentSet(int window);
ProError ProWindowActivate(int window);
ProError ProWindowMdlGet(int window, ProMdl* mdl);
// Opens a window on the model of that name and type.
ProError ProObjectwindowCreate(const char16_t* name, int type, int* window);
