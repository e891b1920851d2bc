// A part's fingerprint: the version stamp of its model, its surface area and
// its outline box, as text; the next transfer compares it with the one
// stored with the part to tell whether the part changed.
//
//   stamp ":" area "(" x1 "," y1 "," z1 ")" "[" x2 "," y2 "," z2 "]"
//
// with every number in fixed-point notation, 17 digits after ".".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "creo/Toolkit.h"

// 0, or the status of the first call that failed; the text then holds what
// was made so far (nothing when the stamp could not be read).
ProError PartFingerprint(ProMdl model, std::u16string* fingerprint, double area);

// The text before the first ":" of a fingerprint (the stamp), and in value
// the number that follows the ":" (the area; read as the C runtime's atof
// reads one, from the low byte of each unit). None, and the value left as
// it was, when there is no ":" after the first unit.
std::optional<std::u16string> SplitNameValue(std::u16string_view text, double* value);

// Quilt-area sums: the visit callbacks of CQXPlugInObject::QuiltArea; the
// data of each is the plug-in object.
ProError QuiltAreaVisitAction(ProQuilt quilt, ProError status, void* plugIn);
ProError QuiltAreaVisitFilter(ProQuilt quilt, void* plugIn);
ProError VisitQuiltSurfaceAreas(ProQuilt quilt, void* plugIn);
ProError QuiltSurfaceAreaVisitAction(ProSurface surface, ProError status, void* plugIn);
ProError QuiltSurfaceAreaVisitFilter(ProSurface surface, void* plugIn);
ProError AcceptAnySurface(ProSurface surface);
