/*
 * Looks up the kinds kept for the host's choice in a table indexed from 1.
 */
#include "transfer/BodyKindMask.h"

int BodyKindMask(int choice) {
  static constexpr int kMasks[] = {8, 4, 2, 1, 12, 10, 9, 6, 5, 3, 7, 11, 13, 14, 15};
  // Any choice outside 1 to 15 keeps no kind.
  if (choice < 1 || choice > 15) return 0;
  return kMasks[choice - 1];
}
