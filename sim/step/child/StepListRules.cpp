/*
 * Holds a fixed table of the list parameters that the reader must find filled (kFilled) or given
 * as filled rows of one length (kRows). Each rule is keyed by the record's type, by whether the
 * record belongs to a complex instance, and by the parameter's place from 0. The scanner asks
 * FindStepListRule when a list of an entity's parameter closes. One type can have different
 * places, as with knot multiplicities of B_SPLINE_CURVE_WITH_KNOTS at 6 alone but 0 in a complex
 * instance, where the supertypes' parameters are absent.
 */
#include "sim/step/child/StepListRules.h"

#include <array>

namespace simstep {
namespace {

using enum StepListShape;

// A record alone carries its supertypes' parameters first (the name of a
// representation item at 0); a record of a complex instance only its own.
constexpr std::array kRules = {
    StepListRule{"CARTESIAN_POINT", false, 1, kFilled, "coordinates"},
    StepListRule{"DIRECTION", false, 1, kFilled, "direction ratios"},
    StepListRule{"EDGE_LOOP", false, 1, kFilled, "edges"},
    StepListRule{"POLY_LOOP", false, 1, kFilled, "points"},
    StepListRule{"SURFACE_CURVE", false, 2, kFilled, "associated geometry"},
    StepListRule{"SEAM_CURVE", false, 2, kFilled, "associated geometry"},
    StepListRule{"INTERSECTION_CURVE", false, 2, kFilled, "associated geometry"},
    StepListRule{"TRIMMED_CURVE", false, 2, kFilled, "first trims"},
    StepListRule{"TRIMMED_CURVE", false, 3, kFilled, "second trims"},
    StepListRule{"SHELL_BASED_SURFACE_MODEL", false, 1, kFilled, "shells"},
    StepListRule{"CURVE_BOUNDED_SURFACE", false, 2, kFilled, "boundaries"},
    StepListRule{"SUBFACE", false, 1, kFilled, "bounds"},
    StepListRule{"DEFINITIONAL_REPRESENTATION", false, 1, kFilled, "items"},
    StepListRule{"DERIVED_UNIT", false, 0, kFilled, "elements"},
    StepListRule{"B_SPLINE_CURVE_WITH_KNOTS", false, 6, kFilled, "knot multiplicities"},
    StepListRule{"B_SPLINE_CURVE_WITH_KNOTS", false, 7, kFilled, "knots"},
    StepListRule{"B_SPLINE_SURFACE", false, 3, kRows, "control points"},
    StepListRule{"BEZIER_SURFACE", false, 3, kRows, "control points"},
    StepListRule{"UNIFORM_SURFACE", false, 3, kRows, "control points"},
    StepListRule{"QUASI_UNIFORM_SURFACE", false, 3, kRows, "control points"},
    StepListRule{"B_SPLINE_SURFACE_WITH_KNOTS", false, 3, kRows, "control points"},
    StepListRule{"B_SPLINE_SURFACE_WITH_KNOTS", false, 8, kFilled, "u multiplicities"},
    StepListRule{"B_SPLINE_SURFACE_WITH_KNOTS", false, 9, kFilled, "v multiplicities"},
    StepListRule{"B_SPLINE_SURFACE_WITH_KNOTS", false, 10, kFilled, "u knots"},
    StepListRule{"B_SPLINE_SURFACE_WITH_KNOTS", false, 11, kFilled, "v knots"},
    StepListRule{"B_SPLINE_CURVE_WITH_KNOTS", true, 0, kFilled, "knot multiplicities"},
    StepListRule{"B_SPLINE_CURVE_WITH_KNOTS", true, 1, kFilled, "knots"},
    StepListRule{"RATIONAL_B_SPLINE_CURVE", true, 0, kFilled, "weights"},
    StepListRule{"B_SPLINE_SURFACE", true, 2, kRows, "control points"},
    StepListRule{"B_SPLINE_SURFACE_WITH_KNOTS", true, 0, kFilled, "u multiplicities"},
    StepListRule{"B_SPLINE_SURFACE_WITH_KNOTS", true, 1, kFilled, "v multiplicities"},
    StepListRule{"B_SPLINE_SURFACE_WITH_KNOTS", true, 2, kFilled, "u knots"},
    StepListRule{"B_SPLINE_SURFACE_WITH_KNOTS", true, 3, kFilled, "v knots"},
    StepListRule{"RATIONAL_B_SPLINE_SURFACE", true, 0, kRows, "weights"},
};

}  // namespace

// A linear search over the table that returns the first entry matching all three keys. A type with
// two lists, such as TRIMMED_CURVE at 2 and 3, has one entry each, so the parameter tells them
// apart.
const StepListRule* FindStepListRule(std::string_view type, bool inComplex, std::size_t parameter) {
  // The string comparison runs only on entries whose place and complex flag already match.
  for (const StepListRule& rule : kRules)
    if (rule.parameter == parameter && rule.inComplex == inComplex && rule.type == type) return &rule;
  // Null for a type not in the table, or for a parameter without a rule: for example
  // CARTESIAN_POINT at 0, its name, while only 1 has one.
  return nullptr;
}

}  // namespace simstep
