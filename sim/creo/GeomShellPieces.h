// The connected pieces of a shell (internal to sim/creo), as the CAD program
// counts shells: faces that meet along an edge belong to one piece, so a
// shell whose faces fall into sets that share no edge is several shells.
#pragma once

#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>

#include <vector>

namespace sim {

// The shell's faces in sets connected through shared edges, each set in the
// order the shell holds its faces and the sets in the order of their first
// face. Time linear in the faces and edges.
std::vector<std::vector<TopoDS_Face>> ConnectedFaceSets(const TopoDS_Shell& shell);

// Whether a closed set of faces bounds material from outside (the space far
// away lies outside it), rather than a void within material.
bool BoundsFromOutside(const std::vector<TopoDS_Face>& faces);

}  // namespace sim
