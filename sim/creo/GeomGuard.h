// OpenCASCADE reports its failures as Standard_Failure, which is no
// std::exception (internal to sim/creo). Steps and readers turn them into
// GeomError, a lack of memory into std::bad_alloc; TOOLKIT calls let no
// exception out at all.
#pragma once

#include <Standard_Failure.hxx>
#include <Standard_OutOfMemory.hxx>

#include <new>
#include <string>

#include "creo/Status.h"
#include "sim/common/HandledOutOfMemory.h"
#include "sim/creo/GeomError.h"

namespace sim {

// Runs the body; an OpenCASCADE failure becomes a GeomError, except a lack
// of memory, which is no fault of the geometry.
template <class Body>
decltype(auto) AsGeomError(Body&& body) {
  try {
    return body();
  } catch (const Standard_OutOfMemory&) {
    throw std::bad_alloc();
  } catch (const Standard_Failure& failure) {
    throw GeomError(std::string("OpenCASCADE: ") + failure.GetMessageString());
  }
}

// Runs the body of a TOOLKIT call: whatever it throws (a failure of the
// geometry kernel, a lack of memory) answers PRO_TK_GENERAL_ERROR, as the
// TOOLKIT does; a lack of memory is noted for the process besides.
template <class Body>
ProError Guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    simcommon::NoteIfHandlingOutOfMemory();
    return PRO_TK_GENERAL_ERROR;
  }
}

}  // namespace sim
