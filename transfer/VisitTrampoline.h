// The free functions the TOOLKIT's visits call: each takes the visited item,
// the visit status and the object whose member serves the visit (the
// transfer context, the named-selection link) as the visit's data, and
// forwards to that member. No exception leaves a callback: one ends the
// visit with a failure status.
#pragma once

#include "creo/Status.h"
#include "transfer/PartDataCollector.h"

template <class Member>
struct VisitMemberOwner;
template <class Owner, class... Args>
struct VisitMemberOwner<ProError (Owner::*)(Args...)> {
  using type = Owner;
};

template <auto Member, class Item>
ProError VisitTrampoline(Item item, ProError status, void* data) noexcept {
  using Owner = typename VisitMemberOwner<decltype(Member)>::type;
  try {
    return (static_cast<Owner*>(data)->*Member)(item, status);
  } catch (...) {
    return PRO_TK_GENERAL_ERROR;
  }
}

template <auto Member, class Item>
ProError FilterTrampoline(Item item, void* data) noexcept {
  using Owner = typename VisitMemberOwner<decltype(Member)>::type;
  try {
    return (static_cast<Owner*>(data)->*Member)(item);
  } catch (...) {
    return PRO_TK_GENERAL_ERROR;
  }
}
