// The integer codes the transfer passes to HostGeometryBuilder::AddChild and
// HostGeometryBuilder::FinishEntity. Their meaning is the host's; the module
// only passes them.
#pragma once

#include "platform/WinTypes.h"

namespace builder_code {

// AddChild codes: a body's context object, a face's own object, a face's
// loops by contour kind.
inline constexpr LONG kBodyContext = 0;
inline constexpr LONG kFaceContext = 2;
inline constexpr LONG kOuterLoop = 2;
inline constexpr LONG kInnerLoop = 1;
inline constexpr LONG kOtherLoop = 0;

// FinishEntity relations.
inline constexpr LONG kPlainLink = 0;
inline constexpr LONG kVertexLink = 16;
// A face of one shell whose loops are made.
inline constexpr LONG kShellFaceLink = 256;
inline constexpr LONG kCurveInBodyLink = 512;

// FinishEntity sense of a vertex: 1 at a curve's start and at both ends of
// an edge, 0 at a curve's end.
inline constexpr LONG kStartSense = 1;
inline constexpr LONG kEndSense = 0;

// The last argument of AddChild and FinishEntity.
inline constexpr LONG kBuilderFlag = 1;

}  // namespace builder_code
