// The solid's shells, for one host body each: every surface of a shell with
// the edge ids of the outer contour through which it belongs there. A void
// is no body of its own: its faces join the shell that encloses it.
#include <algorithm>
#include <array>
#include <limits>

#include "transfer/BrepVisitActions.h"
#include "transfer/PartDataCollector.h"

namespace {

struct Box {
  std::array<double, 3> min{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::max()};
  std::array<double, 3> max{std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest(),
                            std::numeric_limits<double>::lowest()};

  void Add(const ProOutline outline) {
    for (int i = 0; i < 3; ++i) {
      min[i] = std::min(min[i], outline[0][i]);
      max[i] = std::max(max[i], outline[1][i]);
    }
  }
  bool Contains(const Box& other) const {
    for (int i = 0; i < 3; ++i)
      if (other.min[i] < min[i] || other.max[i] > max[i]) return false;
    return true;
  }
  double Volume() const { return (max[0] - min[0]) * (max[1] - min[1]) * (max[2] - min[2]); }
};

// The box of a shell's faces, from the contours through which they belong.
Box BoxOf(ProMdl model, const ProShellinfo& shell, const ProShellface* faces) {
  Box box;
  for (int f = shell.firstFace; f < shell.firstFace + shell.faceCount; ++f) {
    ProSurface surface = nullptr;
    ProOutline outline;
    if (!faces[f].contour || ProSurfaceInit(model, faces[f].surfaceId, &surface) != PRO_TK_NO_ERROR ||
        ProContourBoundbox3dCompute(surface, faces[f].contour, outline) != PRO_TK_NO_ERROR) {
      continue;
    }
    box.Add(outline);
  }
  return box;
}

// For each shell, the outer shell whose body it belongs to: itself, or for a
// void the smallest outer shell whose box holds it, else the outer shell
// listed before it.
std::vector<int> BodyOfShells(ProMdl model, const ProShellinfo* shells, int shellCount, const ProShellface* faces) {
  std::vector<int> owner(shellCount, 0);
  std::vector<int> outer;
  for (int s = 0; s < shellCount; ++s) {
    if (shells[s].shellType == PRO_SHELL_OUTER) outer.push_back(s);
    owner[s] = outer.back();
  }
  if (outer.size() == static_cast<std::size_t>(shellCount)) return owner;
  if (outer.size() == 1) {
    std::fill(owner.begin(), owner.end(), outer.front());
    return owner;
  }
  std::vector<Box> boxes(shellCount);
  for (int s = 0; s < shellCount; ++s) boxes[s] = BoxOf(model, shells[s], faces);
  for (int s = 0; s < shellCount; ++s) {
    if (shells[s].shellType == PRO_SHELL_OUTER) continue;
    double smallest = std::numeric_limits<double>::max();
    for (int o : outer)
      if (boxes[o].Contains(boxes[s]) && boxes[o].Volume() < smallest) {
        smallest = boxes[o].Volume();
        owner[s] = o;
      }
  }
  return owner;
}

}  // namespace

ProError PartDataCollector::CollectShellEdgeId(ProEdge edge, ProError) {
  int id = 0;
  const ProError status = ProEdgeIdGet(edge, &id);
  if (status == PRO_TK_NO_ERROR) shellEdgeIdScratch.push_back(id);
  return status;
}

ProError PartDataCollector::DecomposeShells() {
  shellEdgeIds.clear();
  shellContours.clear();
  ProShellinfo* shells = nullptr;
  ProShellface* faces = nullptr;
  const ProError status = ProSldsurfaceShellsAndVoidsFind(model, &shells, &faces);
  if (status != PRO_TK_NO_ERROR) return status;
  int shellCount = 0;
  int faceCount = 0;
  // A surface that can't be placed in its shell would be missing from every
  // body: the decomposition fails instead.
  ProError failed = ProArraySizeGet(shells, &shellCount);
  if (!failed) failed = ProArraySizeGet(faces, &faceCount);
  // Records that point past the face array are not read.
  for (int s = 0; s < shellCount; ++s) {
    if (shells[s].firstFace < 0 || shells[s].faceCount < 0 || shells[s].firstFace > faceCount - shells[s].faceCount)
      shells[s].faceCount = 0, shells[s].firstFace = 0;
  }
  if (!failed && shellCount > 0 && shells[0].shellType == PRO_SHELL_OUTER) {
    const std::vector<int> owner = BodyOfShells(model, shells, shellCount, faces);
    for (int s = 0; s < shellCount; ++s) {
      const int body = owner[s];
      auto& edgeIds = shellEdgeIds[body];
      auto& contours = shellContours[body];
      for (int f = shells[s].firstFace; f < shells[s].firstFace + shells[s].faceCount; ++f) {
        const ProShellface& face = faces[f];
        if (face.surfaceId == 0) continue;
        if (!face.contour) {
          edgeIds.emplace_back(face.surfaceId, std::vector<std::int32_t>{});
          contours.emplace_back(face.surfaceId, nullptr);
          continue;
        }
        int traversal = 0;
        ProSurface surface = nullptr;
        if (const ProError read = ProContourTraversalGet(face.contour, &traversal)) {
          failed = read;
          continue;
        }
        if (traversal != PRO_CONTOUR_OUTER) continue;
        if (const ProError init = ProSurfaceInit(model, face.surfaceId, &surface)) {
          failed = init;
          continue;
        }
        shellEdgeIdScratch.clear();
        if (const ProError visit = ProContourEdgeVisit(surface, face.contour, ShellEdgeIdVisitAction, nullptr, this)) {
          failed = visit;
        } else {
          edgeIds.emplace_back(face.surfaceId, shellEdgeIdScratch);
          contours.emplace_back(face.surfaceId, face.contour);
        }
        shellEdgeIdScratch.clear();
      }
    }
  }
  ProArrayFree(&shells);
  ProArrayFree(&faces);
  return failed;
}

bool PartDataCollector::SplitIntoShells() {
  if (DecomposeShells() == PRO_TK_NO_ERROR) return true;
  // The solid is sent whole, and the host told that it was not split.
  decomposeFailed = 1;
  shellEdgeIds.clear();
  shellContours.clear();
  return false;
}
