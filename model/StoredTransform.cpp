/*
 * Checks the host matrix against stored[4 i + j] one element at a time and stops with false at the
 * first element that cannot be read or is unequal.
 */
#include "model/StoredTransform.h"

bool MatchesStoredTransform(HostMatrix4* current, const double stored[16]) {
  if (!current) return false;
  for (LONG i = 0; i < 4; ++i) {
    for (LONG j = 0; j < 4; ++j) {
      double element = 0;
      if (FAILED(current->GetElement(i, j, &element)) || !(element == stored[4 * i + j])) return false;
    }
  }
  return true;
}
