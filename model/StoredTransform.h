// A component's transform as an earlier transfer stored it with the part:
// 16 doubles, element (i, j) of the host matrix at 4 i + j. A transform that
// was not read counts as 16 zeros.
#pragma once

#include "host/HostMatrix4.h"

// Whether the current host matrix holds exactly the stored values. No
// matrix, an element that cannot be read, or a NaN on either side is a
// difference.
bool MatchesStoredTransform(HostMatrix4* current, const double stored[16]);
