// Basic value types and handles shared by every area of the TOOLKIT.
//
// Handles are opaque pointers to objects that the CAD session owns; the
// session defines the pointed-to structs. Model items are small values that
// name an item by its type, its id and the model that owns it.
#pragma once

#include "creo/Status.h"

// Fixed-size wide texts, terminator included.
constexpr int PRO_NAME_SIZE = 32;
constexpr int PRO_LINE_SIZE = 80;
constexpr int PRO_PATH_SIZE = 260;
constexpr int PRO_MDLNAME_SIZE = 80;

using ProName = char16_t[PRO_NAME_SIZE];
using ProLine = char16_t[PRO_LINE_SIZE];
using ProPath = char16_t[PRO_PATH_SIZE];
using ProMdlName = char16_t[PRO_MDLNAME_SIZE];

using ProVector = double[3];
using ProUvParam = double[2];
// m[row][column]: rows 0 to 2 hold the x, y and z axes, row 3 the origin.
using ProMatrix = double[4][4];
// Two corners of a box: [0] minimum, [1] maximum.
using ProOutline = double[2][3];

// A model of the session (part, assembly, ...).
struct ProMdlObject;
using ProMdl = ProMdlObject*;
// A solid is a part or an assembly; the same handle.
using ProSolid = ProMdl;

// Geometry handles.
struct ProSurfaceObject;
using ProSurface = ProSurfaceObject*;
struct ProEdgeObject;
using ProEdge = ProEdgeObject*;
struct ProCurveObject;
using ProCurve = ProCurveObject*;
struct ProQuiltObject;
using ProQuilt = ProQuiltObject*;
// Contour handles are identities: the same contour always gives the same handle.
struct ProContourObject;
using ProContour = ProContourObject*;
struct ProPointObject;
using ProPoint = ProPointObject*;
struct ProCsysObject;
using ProCsys = ProCsysObject*;

// Model item types.
constexpr int PRO_ITEM_ASSEMBLY = 1;
constexpr int PRO_ITEM_PART = 2;
constexpr int PRO_ITEM_FEATURE = 3;
constexpr int PRO_ITEM_SURFACE = 5;
constexpr int PRO_ITEM_EDGE = 6;
constexpr int PRO_ITEM_QUILT = 57;
constexpr int PRO_ITEM_CURVE = 62;
constexpr int PRO_ITEM_POINT = 66;
constexpr int PRO_ITEM_LAYER_ITEM = 622;
constexpr int PRO_ITEM_MATERIAL = 17001;
// Item types of the session's own choosing, for items the module only
// receives from visits and never names by number.
constexpr int PRO_ITEM_CSYS = 7;
constexpr int PRO_ITEM_DIMENSION = 10;
constexpr int PRO_ITEM_LAYER = 11;

// One item of a model: its type, its id and the model that owns it.
struct ProModelitem {
  int type = 0;
  int id = 0;
  ProMdl owner = nullptr;
};
// The item forms the TOOLKIT hands out are all model items.
using ProGeomitem = ProModelitem;
using ProFeature = ProModelitem;
using ProAsmcomp = ProModelitem;
using ProDimension = ProModelitem;
using ProLayer = ProModelitem;
using ProLayerItem = ProModelitem;
