// The TOOLKIT's functions on a solid as a whole: its surfaces and quilts,
// shells and volumes, outline, accuracy and mass properties. An assembly
// answers for the parts its active components place.
#include "sim/creo/Model.h"  // first: its Handle() is also an OpenCASCADE macro

#include <Bnd_Box.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Trsf.hxx>

#include <algorithm>

#include "creo/Geometry.h"
#include "sim/creo/Array.h"
#include "sim/creo/FailureInjector.h"
#include "sim/creo/GeomGuard.h"
#include "sim/creo/GeomHandles.h"
#include "sim/creo/GeomMassProperties.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/GeomModelState.h"
#include "sim/creo/GeomOptimalBoxes.h"
#include "sim/creo/GeomRecords.h"
#include "sim/creo/Session.h"
#include "sim/creo/Visit.h"

using namespace sim;

namespace {

// A part's geometry where its assembly places it.
struct Placed {
  // The model and geometry are borrowed from the model tree; placement is the product of all
  // placements from the root down to this model.
  const Model* model;
  const GeomModelState* geometry;
  gp_Trsf placement;
};

// The Placement is read transposed: its column 0 becomes the transform's first row, and its row 3
// supplies the translation.
gp_Trsf TrsfOf(const Placement& m) {
  gp_Trsf trsf;
  trsf.SetValues(m(0, 0), m(1, 0), m(2, 0), m(3, 0), m(0, 1), m(1, 1), m(2, 1), m(3, 1), m(0, 2), m(1, 2), m(2, 2),
                 m(3, 2));
  return trsf;
}

// Lists models depth first, each before its components, and places each component by its parent's
// placement times its own. A model at depth 26 is listed but its components are not.
void CollectPlaced(const Model& model, const gp_Trsf& placement, std::vector<Placed>& out, int depth) {
  out.push_back({&model, &model.Geometry().State(), placement});
  if (model.Type() != PRO_MDL_ASSEMBLY || depth > 25) return;
  for (const auto& feature : model.Features()) {
    // Only active component features count, and a component whose model can't be found is passed
    // over.
    if (!feature->IsComponent() || feature->status != PRO_FEAT_ACTIVE) continue;
    if (const Model* component = model.ComponentModel(*feature))
      CollectPlaced(*component, placement.Multiplied(TrsfOf(feature->placement)), out, depth + 1);
  }
}

std::vector<Placed> PlacedGeometry(const Model& model) {
  std::vector<Placed> placed;
  CollectPlaced(model, gp_Trsf(), placed, 0);
  return placed;
}

// The raw bytes of the double go into the text, so any change in the value, even from 0 to -0,
// changes the version.
void AppendBytes(std::string& text, double value) {
  text.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// What a model's solid geometry and its mass are made of, as text: its own
// version stamp, then each placed model's stamp, density and placement (a
// change of material leaves the stamps as they are).
std::string GeometryVersion(const Model& model, const std::vector<Placed>& placed) {
  std::string version = model.Verstamp();
  for (const Placed& p : placed) {
    version += '|';
    version += p.model->Verstamp();
    AppendBytes(version, p.model->Density());
    // gp_Trsf::Value is 1-based; rows 1 to 3 and columns 1 to 4 take in the rotation and the
    // translation.
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 4; ++c) AppendBytes(version, p.placement.Value(r, c));
  }
  return version;
}

// The outline of the placed geometry, moved by the frame; datum points only
// when asked. Geometry left where it is has its outline already, made from
// its surfaces' boxes. Moved geometry is bounded anew, since a moved face's
// optimal box is not the moved box: its faces side by side first, then the
// box widens in order.
Bnd_Box OutlineOf(const std::vector<Placed>& placed, const gp_Trsf& frame, bool withPoints) {
  // An item whose move is the identity adds no shapes, so its end equals the previous one and its
  // cached Outline is used instead.
  std::vector<gp_Trsf> moves;
  std::vector<TopoDS_Shape> shapes;
  std::vector<size_t> ends;  // per placed geometry, one past its last shape
  for (const Placed& p : placed) {
    const gp_Trsf& move = moves.emplace_back(frame.Multiplied(p.placement));
    if (move.Form() != gp_Identity) {
      const TopLoc_Location location(move);
      const GeomModelState& g = *p.geometry;
      if (!g.solid.IsNull()) shapes.push_back(g.solid.Moved(location));
      for (const TopoDS_Shape& quilt : g.quiltShapes) shapes.push_back(quilt.Moved(location));
      for (const ProCurveObject* curve : g.curves) shapes.push_back(curve->edge.Moved(location));
    }
    ends.push_back(shapes.size());
  }
  // The boxes of all moved shapes are made in one go, then added below by running index k.
  const GeomOptimalBoxes boxes(shapes);
  Bnd_Box box;
  size_t k = 0;
  for (size_t i = 0; i < placed.size(); ++i) {
    if (moves[i].Form() == gp_Identity) box.Add(placed[i].geometry->Outline());
    // k carries on from the previous item, so exactly this item's moved shapes are added.
    for (; k < ends[i]; ++k) boxes.AddTo(k, box);
    if (!withPoints) continue;
    // Datum points are always moved by the full move, identity included.
    for (const ProPointObject* point : placed[i].geometry->points) box.Add(point->point.Transformed(moves[i]));
  }
  return box;
}

ProError WriteOutline(const Bnd_Box& box, ProOutline outline) {
  // An empty box returns not found and leaves outline as it was.
  if (box.IsVoid()) return PRO_TK_E_NOT_FOUND;
  Copy(box.CornerMin().XYZ(), outline[0]);
  Copy(box.CornerMax().XYZ(), outline[1]);
  return PRO_TK_NO_ERROR;
}

}  // namespace

ProError ProSolidSurfaceVisit(ProSolid solid, ProSurfaceAction action, ProSurfaceFilter filter, void* data) {
  // Every call here first lets the failure injector fail it under its own function name, then runs
  // its body through Guarded.
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    GeomModelState* geometry = GeometryOf(solid);
    if (!geometry) return PRO_TK_BAD_INPUTS;
    // Only the solid's own surfaces; quilt surfaces are reached through ProQuiltSurfaceVisit.
    return VisitItems(geometry->solidSurfaces, action, filter, data);
  });
}

ProError ProSolidQuiltVisit(ProSolid solid, ProQuiltAction action, ProQuiltFilter filter, void* data) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    GeomModelState* geometry = GeometryOf(solid);
    if (!geometry) return PRO_TK_BAD_INPUTS;
    return VisitItems(geometry->quilts, action, filter, data);
  });
}

ProError ProQuiltInit(ProSolid owner, int id, ProQuilt* quilt) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    GeomModelState* geometry = GeometryOf(owner);
    if (!geometry || !quilt) return PRO_TK_BAD_INPUTS;
    *quilt = geometry->Quilt(id);
    return *quilt ? PRO_TK_NO_ERROR : PRO_TK_E_NOT_FOUND;
  });
}

ProError ProQuiltIdGet(ProQuilt quilt, int* id) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(quilt) || !id) return PRO_TK_BAD_INPUTS;
    *id = quilt->id;
    return PRO_TK_NO_ERROR;
  });
}

ProError ProQuiltSurfaceVisit(ProQuilt quilt, ProSurfaceAction action, ProSurfaceFilter filter, void* data) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    if (!Live(quilt)) return PRO_TK_BAD_INPUTS;
    return VisitItems(quilt->surfaces, action, filter, data);
  });
}

// Each shell gets one info with the offset of its first face record and its count: shells of 6 and
// 4 faces give (0, 6) and (6, 4), over 10 face records in shell order.
ProError ProSldsurfaceShellsAndVoidsFind(ProSolid solid, ProShellinfo** shells, ProShellface** faces) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    GeomModelState* geometry = GeometryOf(solid);
    if (!geometry || !shells || !faces) return PRO_TK_BAD_INPUTS;
    // With no shells, both outputs are left untouched.
    if (geometry->shells.empty()) return PRO_TK_E_NOT_FOUND;
    std::vector<ProShellinfo> infos;
    std::vector<ProShellface> records;
    for (const GeomShell& shell : geometry->shells) {
      infos.push_back({shell.outer ? PRO_SHELL_OUTER : PRO_SHELL_VOID, static_cast<int>(records.size()),
                       static_cast<int>(shell.faces.size())});
      for (const auto& [surface, contour] : shell.faces) records.push_back({surface->id, contour});
    }
    *shells = MakeArray(infos);
    *faces = MakeArray(records);
    return PRO_TK_NO_ERROR;
  });
}

ProError ProSldsurfaceVolumesFind(ProSolid solid, ProSurface*** volumes) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    GeomModelState* geometry = GeometryOf(solid);
    if (!geometry || !volumes) return PRO_TK_BAD_INPUTS;
    *volumes = nullptr;
    std::vector<std::vector<ProSurface>> found;
    for (TopExp_Explorer it(geometry->solid, TopAbs_SOLID); it.More(); it.Next()) {
      TopTools_IndexedMapOfShape faces;
      TopExp::MapShapes(it.Current(), TopAbs_FACE, faces);
      std::vector<ProSurface> surfaces;
      // A surface is listed in a volume when any one of its faces lies in that solid, so a surface
      // whose faces fall in two solids appears in both; the order follows solidSurfaces.
      for (ProSurfaceObject* surface : geometry->solidSurfaces)
        if (std::any_of(surface->faces.begin(), surface->faces.end(), [&](const TopoDS_Face& f) { return faces.Contains(f); }))
          surfaces.push_back(surface);
      found.push_back(std::move(surfaces));
    }
    if (found.empty()) return PRO_TK_E_NOT_FOUND;
    // An array of arrays: the outer one holds one inner array per solid found.
    ProSurface** outer = MakeArray<ProSurface*>(static_cast<int>(found.size()));
    for (size_t v = 0; v < found.size(); ++v) outer[v] = MakeArray(found[v]);
    *volumes = outer;
    return PRO_TK_NO_ERROR;
  });
}

ProError ProSolidOutlineGet(ProSolid solid, ProOutline outline) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    const Model* model = ModelOf(solid);
    if (!model || !outline) return PRO_TK_BAD_INPUTS;
    // The identity frame, with datum points included.
    return WriteOutline(OutlineOf(PlacedGeometry(*model), gp_Trsf(), true), outline);
  });
}

ProError ProSolidOutlineCompute(ProSolid solid, const ProMatrix matrix, const int* excludedTypes, int excludedCount,
                                ProOutline outline) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    const Model* model = ModelOf(solid);
    // excludedTypes may be null only when the count is zero.
    if (!model || !matrix || !outline || excludedCount < 0 || (excludedCount > 0 && !excludedTypes))
      return PRO_TK_BAD_INPUTS;
    Placement frame;
    // Copied with the same (row, column) indices, so TrsfOf reads the translation from the
    // matrix's row 3.
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) frame(r, c) = matrix[r][c];
    // Only PRO_OUTLINE_EXCLUDE_DATUM_POINT is looked for in the list; when it is absent, datum
    // points are part of the outline.
    const bool withPoints = std::find(excludedTypes, excludedTypes + excludedCount, PRO_OUTLINE_EXCLUDE_DATUM_POINT) ==
                            excludedTypes + excludedCount;
    return WriteOutline(OutlineOf(PlacedGeometry(*model), TrsfOf(frame), withPoints), outline);
  });
}

ProError ProSolidAccuracyGet(ProSolid solid, double* accuracy) {
  if (ProError status = Injected(__func__)) return status;
  return Guarded([&] {
    GeomModelState* geometry = GeometryOf(solid);
    if (!geometry || !accuracy) return PRO_TK_BAD_INPUTS;
    *accuracy = geometry->Accuracy();
    // The accuracy is written even when it is 0 or less, which is then reported as not found.
    return *accuracy > 0 ? PRO_TK_NO_ERROR : PRO_TK_E_NOT_FOUND;
  });
}

ProError ProSolidMassPropertyGet(ProSolid solid, const char16_t* csysName, ProMassProperty* properties) {
  if (ProError status = Injected(__func__)) return status;
  ScopeTime computing(Session::Get().Times().massProperties);
  return Guarded([&] {
    Model* model = ModelOf(solid);
    if (!model || !properties) return PRO_TK_BAD_INPUTS;
    // Computed once for each version of the geometry: the stamps and
    // densities of the models that make it and where they are placed.
    const std::vector<Placed> placed = PlacedGeometry(*model);
    const std::string geometry = GeometryVersion(*model, placed);
    const std::u16string csys = csysName ? std::u16string(csysName) : std::u16string();
    auto& cached = model->MassProperties();
    // A cached result is reused only when both the version text and the csys name match.
    if (cached && cached->geometry == geometry && cached->csys == csys) {
      *properties = cached->value;
      return PRO_TK_NO_ERROR;
    }
    gp_Ax3 frame;
    if (csysName) {
      const ProCsysObject* named = nullptr;
      // The last coordinate system whose item name matches wins.
      for (const ProCsysObject* csys : model->Geometry().State().csys)
        if (model->ItemName(csys->id) == csysName) named = csys;
      if (!named) return PRO_TK_E_NOT_FOUND;
      // Without a name, the default gp_Ax3 is used: the model's own origin and axes.
      frame = gp_Ax3(named->frame);
    }
    std::vector<GeomMassBody> bodies;
    // Each placed solid is moved by its placement and carries its own model's density.
    for (const Placed& p : placed)
      if (!p.geometry->solid.IsNull())
        bodies.push_back({p.geometry->solid.Moved(TopLoc_Location(p.placement)), p.model->Density()});
    // With no solid anywhere, a single empty body still passes the model's density on to the
    // computation.
    if (bodies.empty()) bodies.push_back({TopoDS_Shape(), model->Density()});
    const GeomMassProperties computed = ComputeMassProperties(bodies, frame);
    ProMassProperty& out = *properties;
    // Zeroes the whole record before filling it, so no field is left from the caller.
    out = ProMassProperty{};
    out.volume = computed.volume;
    out.surfaceArea = computed.surfaceArea;
    out.density = computed.density;
    out.mass = computed.mass;
    for (int i = 0; i < 3; ++i) {
      out.centreOfGravity[i] = computed.centreOfGravity[i];
      out.principalMoments[i] = computed.principalMoments[i];
      for (int j = 0; j < 3; ++j) {
        out.csysInertia[i][j] = computed.frameInertia[i][j];
        out.csysInertiaTensor[i][j] = computed.frameInertiaTensor[i][j];
        out.cgInertiaTensor[i][j] = computed.cgInertiaTensor[i][j];
        out.principalAxes[i][j] = computed.principalAxes[i][j];
      }
    }
    // Only a completed computation is cached, keyed by the geometry version and the csys name.
    cached = Model::MassPropertyCache{geometry, csys, out};
    return PRO_TK_NO_ERROR;
  });
}
