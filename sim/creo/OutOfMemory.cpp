/*
 * Tells whether the exception now being handled is a lack of memory by rethrowing it into catches
 * for both out-of-memory types; NoteIfOutOfMemory notes the shortage when it is.
 */
#include "sim/creo/OutOfMemory.h"

#include <Standard_OutOfMemory.hxx>

#include <exception>
#include <new>

#include "sim/common/MemoryShortage.h"

namespace sim {

bool HandlingOutOfMemory() noexcept {
  // A rethrow of the handled exception allocates nothing.
  if (!std::current_exception()) return false;
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return true;
  } catch (const Standard_OutOfMemory&) {
    return true;
  } catch (...) {
    return false;
  }
}

void NoteIfOutOfMemory() noexcept {
  if (HandlingOutOfMemory()) simcommon::NoteMemoryShortage();
}

}  // namespace sim
