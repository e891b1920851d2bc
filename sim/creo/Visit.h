// The TOOLKIT's visit rules, shared by every visit of the session: a filter
// answering PRO_TK_CONTINUE keeps the item from the action; the action gets
// the item, the filter's answer (0 without a filter) and the caller's data;
// a non-zero action result ends the visit and is its result; a visit whose
// filter passed nothing (or that had nothing to visit) answers
// PRO_TK_E_NOT_FOUND.
#pragma once

#include <type_traits>
#include <vector>

#include "creo/Status.h"

namespace sim {

namespace detail {
// Calls a TOOLKIT callback with the item by value or by pointer, whichever
// it takes.
template <class Fn, class Item, class... Rest>
ProError CallWithItem(Fn fn, Item& item, Rest... rest) {
  if constexpr (std::is_invocable_v<Fn, Item*, Rest...>) {
    return fn(&item, rest...);
  } else {
    return fn(item, rest...);
  }
}
}  // namespace detail

// Visits a snapshot of the items, so callbacks may change the session.
template <class Item, class Action, class Filter>
ProError VisitItems(std::vector<Item> items, Action action, Filter filter, void* data) {
  if (!action) return PRO_TK_BAD_INPUTS;
  bool passed = false;
  for (Item& item : items) {
    ProError status = PRO_TK_NO_ERROR;
    if (filter) {
      status = detail::CallWithItem(filter, item, data);
      if (status == PRO_TK_CONTINUE) continue;
    }
    passed = true;
    if (ProError result = detail::CallWithItem(action, item, status, data)) return result;
  }
  return passed ? PRO_TK_NO_ERROR : PRO_TK_E_NOT_FOUND;
}

}  // namespace sim
