// The built-in sample part "bracket": what a part transfer meets, in one
// parametric part. A plate (BASE) with two rounded vertical edges
// (EDGE_ROUND), a boss (BOSS) whose foot is rounded (BOSS_ROUND, a torus)
// and bored through (BOSS_HOLE, its diameter driven by a relation), a
// countersunk hole (HOLE1: a cone and a cylinder) and a plain one (HOLE2,
// driven by a relation), a B-spline surface quilt (SKIN), datum curves
// (EDGE_TRACE, a composite curve; BOLT_CIRCLE), datum points (PNT0, PNT1),
// coordinate systems (DEFAULT, CS1), parameters of every type with a locked
// one, two layers (HOLES: the three hole features; SKIN: the skin's quilt and
// EDGE_TRACE), named surfaces (the bores of BOSS_HOLE and HOLE2), a steel
// material, millimetres.
#pragma once

#include <string>

namespace sim {

class Model;

// Builds the bracket into the session under the name and regenerates it.
Model& BuildBracket(std::u16string name = u"bracket");

}  // namespace sim
