// A solid whose one shell holds the faces of several boxes that share no
// edge, as a file may hand it over, and a part that includes it as it is.
#pragma once

#include "sim/creo/Model.h"  // first: its Handle() is also an OpenCASCADE macro

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include <string>
#include <vector>

#include "sim/creo/GeomBuildState.h"
#include "sim/creo/ModelBuilder.h"

struct ShellBox {
  gp_Pnt corner;
  double size = 0;
  bool inward = false;  // its faces turned to face inside: the wall of a void
};

inline TopoDS_Shape OneShellSolid(const std::vector<ShellBox>& boxes) {
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  for (const ShellBox& box : boxes) {
    const TopoDS_Shape made = BRepPrimAPI_MakeBox(box.corner, box.size, box.size, box.size).Shape();
    for (TopExp_Explorer it(made, TopAbs_FACE); it.More(); it.Next())
      builder.Add(shell, box.inward ? it.Current().Reversed() : it.Current());
  }
  shell.Closed(true);
  TopoDS_Solid solid;
  builder.MakeSolid(solid);
  builder.Add(solid, shell);
  return solid;
}

inline sim::Model& PartIncluding(std::u16string name, const TopoDS_Shape& solid) {
  return sim::ModelBuilder::Part(std::move(name))
      .Feature(u"IMPORT", sim::kFeatureProtrusion,
               [solid](sim::GeomBuild& build, const sim::GeomValueLookup&) { build.State().Include(solid); })
      .Build();
}
