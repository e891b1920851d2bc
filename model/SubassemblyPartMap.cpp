/*
 * Returns the one shared map, which is made on the first call and kept for the life of the
 * process.
 */
#include "model/SubassemblyPartMap.h"

SubassemblyPartMap& SubassemblyParts() {
  static SubassemblyPartMap parts;
  return parts;
}
