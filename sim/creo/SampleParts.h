// Parts with geometry for tests and benchmarks, each built into the session
// under the given name and regenerated (millimetres, no material unless
// said).
#pragma once

#include <string>

namespace sim {

class Model;

// A block from the origin: feature BLOCK with d0, d1, d2 (length, width, height).
Model& BuildBlockPart(std::u16string name, double length = 40, double width = 20, double height = 10);
// A cylinder standing on the origin: feature PIN with d0 (radius), d1 (height).
Model& BuildCylinderPart(std::u16string name, double radius = 5, double height = 20);
// A plate (feature PLATE) with the given number of through holes (features
// HOLE1, HOLE2, ...) in rows; its top and bottom faces carry one inner loop
// per hole.
Model& BuildPlateWithHoles(std::u16string name, int holes);
// A block (BLOCK) with a spherical void inside (VOID): one solid of an outer
// shell and a void shell.
Model& BuildHollowBlock(std::u16string name);
// A block (BLOCK) cut through by a slot (SLOT) into two disjoint lumps: its
// top, bottom, front and back surfaces each have an outer contour in each
// lump.
Model& BuildTwoLumps(std::u16string name);
// A part of quilts only: a sheet of two planar faces (SHEET) and a B-spline
// surface (SPLINE).
Model& BuildQuiltPart(std::u16string name);
// B-spline surface quilts: one whose knots run exactly over its face
// (EXACT), one trimmed to a part of its knots (TRIMMED), and a rational one
// (RATIONAL).
Model& BuildSplineSurfaces(std::u16string name);
// Swept surface quilts: a tabulated cylinder (a spline swept along z,
// TABULATED) and a revolved surface (a spline turned about z, REVOLVED).
Model& BuildSweptSurfaces(std::u16string name);

}  // namespace sim
