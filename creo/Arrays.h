// Arrays the TOOLKIT hands out: a plain pointer to the first element, whose
// size the TOOLKIT keeps; freed with ProArrayFree.
#pragma once

#include "creo/Status.h"

using ProArray = void*;

// The number of elements of an array the TOOLKIT handed out.
ProError ProArraySizeGet(const void* array, int* size);
// Frees the array (and what its elements own) and sets *array to null.
ProError ProArrayFree(ProArray* array);

// Lets callers pass the address of a typed array pointer.
template <class T>
ProError ProArrayFree(T** array) {
  if (!array) return PRO_TK_BAD_INPUTS;
  ProArray raw = *array;
  ProError status = ProArrayFree(&raw);
  *array = static_cast<T*>(raw);
  return status;
}
