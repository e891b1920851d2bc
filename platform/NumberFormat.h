// Number texts of the platform runtime.
#pragma once

#include "platform/WinTypes.h"

// The gcvt form of value with `digits` significant digits ("%.*g", no
// trailing point), always with "." whatever the C numeric locale; buffer must
// hold 24 bytes for 15 digits. Returns buffer.
char* Orv_gcvt(double value, int digits, char* buffer);

// The decimal separator of the user's default locale, as narrow text (valid
// for the life of the process).
const char* OrvGetLocaleDecimal();
