// The edge of every callback the CAD program makes into the walk (a visit
// action or filter): no exception crosses it; one ends the visit with a
// failure status.
#pragma once

#include "creo/Status.h"

template <class Body>
ProError GuardCallback(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return PRO_TK_GENERAL_ERROR;
  }
}
