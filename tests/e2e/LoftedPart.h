// A STEP part of many B-spline faces, some megabytes of text, made with
// OpenCASCADE for the tests that need a model of some size: `solids` solids
// side by side in one product, each lofted through four wavy sections, so
// bounded by two B-spline faces and two planar ends; about 54 KB of STEP per
// solid.
//
// This header carries no OpenCASCADE type: OpenCASCADE's document headers
// and the platform's COM types don't meet in one source.
#pragma once

#include <string>

// Writes the part, named Part1, in millimetres, in a process of its own;
// throws when it can't.
void WriteLoftedPart(const std::string& file, int solids);
