// The solid surfaces of a part with the number of their outer contours, and
// their contours, for the tests of split surfaces.
#pragma once

#include <utility>
#include <vector>

#include "creo/Toolkit.h"

namespace sim {
class Model;
}

std::vector<std::pair<ProSurface, int>> SurfacesWithOuterContours(sim::Model& part);
std::vector<ProContour> ContoursOf(ProSurface surface);
