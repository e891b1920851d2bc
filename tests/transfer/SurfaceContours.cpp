/*
 * Gathers a surface's contours and, for each solid surface of a part, the number of its outer
 * contours, through the toolkit's visit calls. Each visit gets a capture-free lambda as its
 * action, no filter, and the result vector as its data pointer; the lambda casts that pointer back
 * and appends to the vector.
 */
#include "SurfaceContours.h"

#include "sim/creo/Model.h"

std::vector<ProContour> ContoursOf(ProSurface surface) {
  std::vector<ProContour> contours;
  ProSurfaceContourVisit(
      surface,
      [](ProContour contour, ProError, void* data) -> ProError {
        static_cast<std::vector<ProContour>*>(data)->push_back(contour);
        return PRO_TK_NO_ERROR;
      },
      nullptr, &contours);
  return contours;
}

std::vector<std::pair<ProSurface, int>> SurfacesWithOuterContours(sim::Model& part) {
  std::vector<std::pair<ProSurface, int>> surfaces;
  ProSolidSurfaceVisit(
      static_cast<ProMdl>(&part),
      [](ProSurface surface, ProError, void* data) -> ProError {
        int outer = 0;
        for (ProContour contour : ContoursOf(surface)) {
          int traversal = 0;
          ProContourTraversalGet(contour, &traversal);
          // The comparison adds 1 for an outer contour and 0 for any other traversal.
          outer += traversal == PRO_CONTOUR_OUTER;
        }
        static_cast<std::vector<std::pair<ProSurface, int>>*>(data)->emplace_back(surface, outer);
        return PRO_TK_NO_ERROR;
      },
      nullptr, &surfaces);
  return surfaces;
}
