// Shows a text of the module's message file in the CAD program's message
// area; keys ending in "%0w" take one wide argument.
#pragma once

#include "creo/Status.h"

ProError ShowCreoMessage(const char* key, const char16_t* argument = nullptr);
