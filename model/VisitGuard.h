// The body of a TOOLKIT callback that the plug-in object serves: no
// exception leaves it; one ends the visit with a failure status.
#pragma once

#include "creo/Status.h"

template <class Body>
ProError GuardVisit(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return PRO_TK_GENERAL_ERROR;
  }
}
