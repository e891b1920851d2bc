// The arrays of the line, arc and NURBS records, which edges and datum
// curves share: integer 0 is 1 (the NURBS record sends its own integers) and
// the reals start with the normalised parameter range 0, 1.
#pragma once

#include <vector>

#include "creo/Toolkit.h"
#include "host/HostEntity.h"
#include "host/HostGeometryBuilder.h"

// Which arcs send their plane's normal negated: every arc of an edge; an
// arc of a datum curve when it runs from a smaller to a larger angle.
enum class ArcNormalRule { kEdge, kCurve };

// The reals of a line record from line data (a composite's first component
// when that is a line); false when the data holds no line.
bool LineRecordReals(const ProCurvedata& data, std::vector<double>& reals);

// The reals of an arc record from circle or arc data and the points at
// t = 0 and t = 1; false when the data is neither.
bool ArcRecordReals(const ProCurvedata& data, const ProVector start, const ProVector end, ArcNormalRule rule,
                    std::vector<double>& reals);

// Sends a NURBS record of the B-spline data (control points stored
// multiplied by their weights); 0 when the data can't make one.
int SendSplineRecord(HostGeometryBuilder* target, const ProBsplinedata& data, IABrEvaluator* evaluator,
                     HostEntity** entity);
