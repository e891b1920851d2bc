// The free functions the TOOLKIT's visits call: each takes the visited item,
// the visit status and the transfer context as the visit's data, and
// forwards to one member of the context. No exception leaves a callback: one
// ends the visit with a failure status.
#pragma once

#include "creo/Status.h"
#include "transfer/PartDataCollector.h"

template <auto Member, class Item>
ProError VisitTrampoline(Item item, ProError status, void* data) noexcept {
  try {
    return (static_cast<PartDataCollector*>(data)->*Member)(item, status);
  } catch (...) {
    return PRO_TK_GENERAL_ERROR;
  }
}

template <auto Member, class Item>
ProError FilterTrampoline(Item item, void* data) noexcept {
  try {
    return (static_cast<PartDataCollector*>(data)->*Member)(item);
  } catch (...) {
    return PRO_TK_GENERAL_ERROR;
  }
}
