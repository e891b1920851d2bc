// The kinds of host entities: the first argument of
// HostGeometryBuilder::CreateEntity, which says what the integer and real
// arrays describe.
#pragma once

#include "platform/WinTypes.h"

namespace entity_kind {

inline constexpr LONG kVertex = 1;
// An edge or curve whose type has no record of its own.
inline constexpr LONG kOtherEdge = 2;
// A surface no analytic or NURBS record takes.
inline constexpr LONG kGeneralFace = 4;
inline constexpr LONG kSolidBody = 8;
inline constexpr LONG kSheetBody = 16;
inline constexpr LONG kCurveBody = 17;
inline constexpr LONG kPlane = 32;
inline constexpr LONG kCylinder = 64;
inline constexpr LONG kCone = 128;
// A torus whose first radius is at most 1e-6 in size.
inline constexpr LONG kSphere = 256;
inline constexpr LONG kTorus = 512;
inline constexpr LONG kNurbsFace = 1024;
// The NURBS face when the spline-face-kind setting is 2.
inline constexpr LONG kNurbsFaceSecondForm = 1025;
inline constexpr LONG kLine = 2048;
inline constexpr LONG kArc = 4096;
// A face carried by facets; its geometry lives in its evaluator.
inline constexpr LONG kFacetedFace = 12800;
inline constexpr LONG kNurbsCurve = 16384;
// An edge given by the points of its tessellation.
inline constexpr LONG kEdgePolyline = 90112;

}  // namespace entity_kind
