// Geometry items of a solid: item data, conversions between item forms,
// datum points, coordinate systems, shells and volumes, outlines, accuracy
// and mass properties.
#pragma once

#include <memory>

#include "creo/Curves.h"
#include "creo/Handles.h"
#include "creo/Surfaces.h"

struct ProCsysdata {
  ProVector xVector{};
  ProVector yVector{};
  ProVector zVector{};
  ProVector origin{};
};

// What the item data calls give; the member of the item's kind is set.
// Freed with ProGeomitemdataFree.
struct ProGeomitemdata {
  int type = 0;  // PRO_ITEM_SURFACE, PRO_ITEM_EDGE, PRO_ITEM_CURVE or PRO_ITEM_CSYS
  std::unique_ptr<ProSurfacedata> surface;
  std::unique_ptr<ProCurvedata> curve;
  std::unique_ptr<ProCsysdata> csys;
};

ProError ProGeomitemdataFree(ProGeomitemdata** data);

// Geometry item to handle.
ProError ProGeomitemToSurface(const ProGeomitem* item, ProSurface* surface);
ProError ProGeomitemToEdge(const ProGeomitem* item, ProEdge* edge);
ProError ProGeomitemToCurve(const ProGeomitem* item, ProCurve* curve);
ProError ProGeomitemToQuilt(const ProGeomitem* item, ProQuilt* quilt);

// Datum points.
ProError ProPointInit(ProSolid owner, int id, ProPoint* point);
ProError ProPointCoordGet(ProPoint point, ProVector xyz);

// Coordinate systems.
using ProCsysAction = ProError (*)(ProCsys csys, ProError status, void* data);
using ProCsysFilter = ProError (*)(ProCsys csys, void* data);
ProError ProSolidCsysVisit(ProSolid solid, ProCsysAction action, ProCsysFilter filter, void* data);
ProError ProCsysIdGet(ProCsys csys, int* id);
ProError ProCsysToGeomitem(ProSolid owner, ProCsys csys, ProGeomitem* item);
// Geometry item data holding the csys data; freed with ProGeomitemdataFree.
ProError ProCsysDataGet(const ProGeomitem* item, ProGeomitemdata** data);

// Shells and voids of a solid. Each shell names its faces as a run of the
// face array; a face names a surface and the contour through which the
// surface belongs to the shell (null when it has none).
constexpr int PRO_SHELL_OUTER = 1;
constexpr int PRO_SHELL_VOID = 0;
struct ProShellinfo {
  int shellType = 0;  // PRO_SHELL_OUTER or PRO_SHELL_VOID
  int firstFace = 0;
  int faceCount = 0;
};
struct ProShellface {
  int surfaceId = 0;
  ProContour contour = nullptr;
};
// Two arrays, each freed with ProArrayFree.
ProError ProSldsurfaceShellsAndVoidsFind(ProSolid solid, ProShellinfo** shells, ProShellface** faces);
// An array of closed volumes, each an array of its surfaces: free each inner
// array, then the outer one, with ProArrayFree. PRO_TK_E_NOT_FOUND when the
// solid has no volume.
ProError ProSldsurfaceVolumesFind(ProSolid solid, ProSurface*** volumes);

// Outline box of the solid in model coordinates.
ProError ProSolidOutlineGet(ProSolid solid, ProOutline outline);
// Item kinds an outline can leave out.
constexpr int PRO_OUTLINE_EXCLUDE_DATUM_PLANE = 2;
constexpr int PRO_OUTLINE_EXCLUDE_DATUM_AXIS = 3;
constexpr int PRO_OUTLINE_EXCLUDE_DATUM_POINT = 4;
constexpr int PRO_OUTLINE_EXCLUDE_DATUM_CSYS = 5;
// Outline box in the frame of the matrix, leaving out items of the excluded
// kinds.
ProError ProSolidOutlineCompute(ProSolid solid, const ProMatrix matrix, const int* excludedTypes, int excludedCount,
                                ProOutline outline);
// The solid's absolute accuracy.
ProError ProSolidAccuracyGet(ProSolid solid, double* accuracy);

struct ProMassProperty {
  double volume = 0;
  double surfaceArea = 0;
  double density = 0;
  double mass = 0;
  double centreOfGravity[3]{};
  // Inertia about the coordinate system, its tensor, and the tensor at the
  // centre of gravity.
  double csysInertia[3][3]{};
  double csysInertiaTensor[3][3]{};
  double cgInertiaTensor[3][3]{};
  double principalMoments[3]{};
  double principalAxes[3][3]{};
};

// Mass properties about the named coordinate system (null: the default one).
ProError ProSolidMassPropertyGet(ProSolid solid, const char16_t* csysName, ProMassProperty* properties);
