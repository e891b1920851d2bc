/*
 * Classifies the exception being handled by rethrowing it inside a try and catching the two
 * out-of-memory types; any other type is caught as false, so nothing escapes the noexcept
 * functions.
 */
#include "sim/common/HandledOutOfMemory.h"

#include <Standard_OutOfMemory.hxx>

#include <exception>
#include <new>

#include "sim/common/MemoryShortage.h"

namespace simcommon {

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

void NoteIfHandlingOutOfMemory() noexcept {
  if (HandlingOutOfMemory()) NoteMemoryShortage();
}

bool OutOfMemoryIsTheCause() noexcept { return HandlingOutOfMemory() || MemoryRanShort(); }

}  // namespace simcommon
