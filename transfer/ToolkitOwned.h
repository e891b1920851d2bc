// Scope-bound owners of what the TOOLKIT hands out: each frees its record or
// array with the TOOLKIT's matching function when the scope ends, so no path
// out of a record leaks one.
//
//   ToolkitOwned<ProGeomitemdata, FreeGeomitemdata> data;
//   if (ProSurfaceDataGet(surface, data.Put()) != PRO_TK_NO_ERROR) return 0;
#pragma once

#include <utility>

#include "creo/Toolkit.h"

template <class T, void (*Free)(T*)>
class ToolkitOwned {
 public:
  ToolkitOwned() = default;
  explicit ToolkitOwned(T* p) : p_(p) {}
  ~ToolkitOwned() { Reset(); }
  ToolkitOwned(const ToolkitOwned&) = delete;
  ToolkitOwned& operator=(const ToolkitOwned&) = delete;

  void Reset() {
    if (T* p = std::exchange(p_, nullptr)) Free(p);
  }
  // The address a TOOLKIT call fills; what was held is freed first.
  T** Put() {
    Reset();
    return &p_;
  }
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

inline void FreeGeomitemdata(ProGeomitemdata* data) { ProGeomitemdataFree(&data); }
inline void FreeCurvedata(ProCurvedata* data) { ProCurveDataFree(&data); }
// A surface record of ProSurfacedataAlloc.
inline void FreeSurfacedataRecord(ProSurfacedata* data) { ProSurfacedataMemoryFree(data); }
// A surface's NURBS form from ProSurfaceToNURBS.
inline void FreeSurfacedata(ProSurfacedata* data) { ProSurfaceDataFree(&data); }

using GeomitemdataOwned = ToolkitOwned<ProGeomitemdata, FreeGeomitemdata>;
using CurvedataOwned = ToolkitOwned<ProCurvedata, FreeCurvedata>;
using SurfacedataRecordOwned = ToolkitOwned<ProSurfacedata, FreeSurfacedataRecord>;
using SurfacedataOwned = ToolkitOwned<ProSurfacedata, FreeSurfacedata>;

// An array of the TOOLKIT (ProArrayFree).
template <class T>
void FreeToolkitArray(T* array) {
  ProArrayFree(&array);
}
template <class T>
using ToolkitArray = ToolkitOwned<T, FreeToolkitArray<T>>;
