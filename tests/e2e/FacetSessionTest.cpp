// Whole sessions in the facet modes, as the host runs them, on the built-in
// sample and on STEP parts: the facets the host saved cover the part (their
// area is the area OpenCASCADE gives its surfaces), index only their own
// vertices and lie on the part's surfaces; in geometry mode 1 each surface
// is one faceted face. Datum curves of any type reach the host as curve
// bodies; a part without any sends none.
#include "sim/creo/Model.h"  // first: its Handle() is also an OpenCASCADE macro

#include <BRepBndLib.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "creo/Toolkit.h"
#include "sim/creo/GeomHandles.h"
#include "sim/creo/GeomModel.h"
#include "sim/creo/GeomModelState.h"
#include "sim/creo/Session.h"
#include "PartSession.h"

namespace {

using nlohmann::json;

// In the geometry mode, with the datum curves.
json RunFacetSession(const std::string& model, int mode, HRESULT& result) {
  simhost::SettingsValues settings;
  settings.geometryMode = mode;
  settings.transferLineBodies = 1;
  // A part of solids and curves keeps both.
  settings.mixedBodyChoice = 15;
  return RunPartSession(model, settings, false, result);
}

sim::Model& ShownModel() {
  sim::Model* model = nullptr;
  sim::Session::Get().WindowModel(sim::Session::Get().CurrentWindow(), &model);
  return *model;
}

// Every surface the part's facets are made of: the solid's and the quilts'.
std::vector<ProSurfaceObject*> SurfacesOf(sim::Model& model) {
  const sim::GeomModelState& geometry = model.Geometry().State();
  std::vector<ProSurfaceObject*> surfaces = geometry.solidSurfaces;
  for (const ProQuiltObject* quilt : geometry.quilts)
    surfaces.insert(surfaces.end(), quilt->surfaces.begin(), quilt->surfaces.end());
  return surfaces;
}

// The part's surfaces as OpenCASCADE faces with their boxes, to tell how far
// a point is from the nearest of them.
class SurfaceDistance {
 public:
  SurfaceDistance(const std::vector<ProSurfaceObject*>& surfaces, double tolerance) : tolerance_(tolerance) {
    for (const ProSurfaceObject* surface : surfaces)
      for (const TopoDS_Face& face : surface->faces) {
        Bnd_Box box;
        BRepBndLib::Add(face, box);
        box.Enlarge(tolerance);
        faces_.push_back({BRep_Tool::Surface(face), box});
      }
  }
  bool OnSurface(const gp_Pnt& p) const {
    for (const auto& [surface, box] : faces_) {
      if (box.IsOut(p)) continue;
      GeomAPI_ProjectPointOnSurf projection(p, surface);
      if (projection.NbPoints() > 0 && projection.LowerDistance() <= tolerance_) return true;
    }
    return false;
  }

 private:
  struct Face {
    Handle(Geom_Surface) surface;
    Bnd_Box box;
  };
  std::vector<Face> faces_;
  double tolerance_;
};

struct FacetCheck {
  double area = 0;
  int faces = 0;
};

// Adds the faceted face's area, checking its indices and its vertices.
void CheckFacets(const json& face, const SurfaceDistance& surfaces, FacetCheck& check) {
  ASSERT_TRUE(face.contains("facets")) << face["id"];
  ASSERT_TRUE(face["facets"].contains("vertices")) << face["id"] << " " << face["facets"].dump();
  const std::vector<double> vertices = face["facets"]["vertices"];
  const std::vector<int> triangles = face["facets"]["triangles"];
  ASSERT_EQ(vertices.size() % 3, 0u);
  ASSERT_EQ(triangles.size() % 3, 0u);
  const int count = static_cast<int>(vertices.size() / 3);
  const auto at = [&](int i) { return gp_Pnt(vertices[3 * i], vertices[3 * i + 1], vertices[3 * i + 2]); };
  for (int i = 0; i < count; ++i) ASSERT_TRUE(surfaces.OnSurface(at(i))) << "vertex " << i << " of face " << face["id"];
  for (std::size_t t = 0; t < triangles.size(); t += 3) {
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(triangles[t + k] >= 0 && triangles[t + k] < count) << triangles[t + k];
    const gp_Vec a(at(triangles[t]), at(triangles[t + 1])), b(at(triangles[t]), at(triangles[t + 2]));
    check.area += a.Crossed(b).Magnitude() / 2;
  }
  ++check.faces;
}

TEST(FacetSession, TheFacetsCoverThePartAndLieOnItsSurfaces) {
  const std::string models[] = {
      "sample:bracket",
      DataFile("brep-surface-kinds.step"),
      DataFile("brep-plate-sheet.step"),
      DataFile("part-two-bodies-inch.step"),
      DataFile("facets-spline-curves.step"),
  };
  for (const std::string& model : models)
    for (const int mode : {1, 2}) {
      SCOPED_TRACE(model + ", mode " + std::to_string(mode));
      HRESULT result = E_FAIL;
      const json part = RunFacetSession(model, mode, result);
      ASSERT_EQ(result, S_OK);
      sim::Model& shown = ShownModel();
      const std::vector<ProSurfaceObject*> surfaces = SurfacesOf(shown);
      double area = 0;
      for (ProSurfaceObject* surface : surfaces) {
        double one = 0;
        ASSERT_EQ(ProSurfaceAreaEval(surface, &one), PRO_TK_NO_ERROR);
        area += one;
      }
      double accuracy = 0;
      ASSERT_EQ(ProSolidAccuracyGet(static_cast<ProMdl>(&shown), &accuracy), PRO_TK_NO_ERROR);
      const SurfaceDistance distance(surfaces, accuracy);

      FacetCheck check;
      int solidBodies = 0;
      for (const json& body : part["bodies"]) {
        if (body["kind"] != 8) continue;
        ++solidBodies;
        for (const json& face : body["faces"]) {
          EXPECT_EQ(face["kind"], 12800);
          CheckFacets(face, distance, check);
        }
      }
      EXPECT_EQ(solidBodies, 1);
      EXPECT_NEAR(check.area, area, 0.005 * area);
      EXPECT_EQ(check.faces, mode == 1 ? static_cast<int>(surfaces.size()) : 1)
          << "mode 1: one face per surface; mode 2: one for the whole part";
    }
}

// With the evaluator-tessellation setting, the evaluator of every face of a
// B-rep transfer gives its face's facets, also for each piece of a split
// surface, after the transfer ended; without it, each refuses.
TEST(FacetSession, EveryFacesEvaluatorGivesTheFacetsOfItsFace) {
  const std::string models[] = {
      "sample:bracket",
      DataFile("brep-plate-sheet.step"),
      DataFile("part-two-bodies-inch.step"),
  };
  for (const std::string& model : models)
    for (const bool split : {false, true}) {
      SCOPED_TRACE(model + (split ? ", split" : ""));
      simhost::SettingsValues settings;
      settings.transferSolidBodies = 1;
      settings.transferSurfaceBodies = 1;
      settings.mixedBodyChoice = 5;
      settings.splitDisjointBodies = split ? 1 : 0;
      settings.evaluatorTessellation = 1;
      HRESULT result = E_FAIL;
      const json part = RunPartSession(model, settings, true, result);
      ASSERT_EQ(result, S_OK);
      sim::Model& shown = ShownModel();
      const std::vector<ProSurfaceObject*> surfaces = SurfacesOf(shown);
      std::map<std::string, double> areaByKey;
      double area = 0;
      for (ProSurfaceObject* surface : surfaces) {
        double one = 0;
        ASSERT_EQ(ProSurfaceAreaEval(surface, &one), PRO_TK_NO_ERROR);
        area += one;
        areaByKey[std::to_string(surface->id)] = one;
      }
      double accuracy = 0;
      ASSERT_EQ(ProSolidAccuracyGet(static_cast<ProMdl>(&shown), &accuracy), PRO_TK_NO_ERROR);
      const SurfaceDistance distance(surfaces, accuracy);
      FacetCheck all;
      double worst = 0;
      for (const json& body : part["bodies"])
        for (const json& face : body["faces"]) {
          FacetCheck one;
          CheckFacets(face, distance, one);
          all.area += one.area;
          // A whole face's key ends in its surface's id.
          const std::string key = face.value("key", "");
          for (const auto& [id, surfaceArea] : areaByKey)
            if (!split && key.size() > id.size() && key.compare(key.size() - id.size(), id.size(), id) == 0 &&
                !std::isdigit(static_cast<unsigned char>(key[key.size() - id.size() - 1])))
              worst = std::max(worst, std::fabs(one.area - surfaceArea) / surfaceArea);
        }
      EXPECT_NEAR(all.area, area, 0.005 * area);
      EXPECT_LT(worst, 0.01) << "each face's facets cover its own surface";
    }
  simhost::SettingsValues refused;
  HRESULT result = E_FAIL;
  const json part = RunPartSession("sample:bracket", refused, true, result);
  ASSERT_EQ(result, S_OK);
  int faces = 0;
  for (const json& body : part["bodies"])
    for (const json& face : body["faces"]) {
      EXPECT_EQ(face["facets"]["failure"], "0x80004001");
      ++faces;
    }
  EXPECT_GT(faces, 0);
}

// A part whose datum curves are a B-spline and a composite sends both, as
// curve bodies with their curves, keys and end vertices; a part without
// datum curves sends no curve body.
TEST(FacetSession, DatumCurvesOfAnyTypeReachTheHost) {
  struct Case {
    std::string model;
    std::vector<std::size_t> curves;  // per curve body, its curve count
  };
  const Case cases[] = {
      {DataFile("facets-spline-curves.step"), {1, 3}},
      {DataFile("brep-surface-kinds.step"), {}},
  };
  for (const Case& c : cases)
    for (const int mode : {0, 1, 2}) {
      SCOPED_TRACE(c.model + ", mode " + std::to_string(mode));
      HRESULT result = E_FAIL;
      const json part = RunFacetSession(c.model, mode, result);
      ASSERT_EQ(result, S_OK);
      std::vector<std::size_t> curves;
      for (const json& body : part["bodies"]) {
        if (body["kind"] != 17) continue;
        curves.push_back(body["edges"].size());
        EXPECT_FALSE(body.value("key", "").empty());
        EXPECT_FALSE(body.value("name", json()).is_null()) << "the part names its curve bodies";
        for (const json& curve : body["edges"]) {
          EXPECT_FALSE(curve.value("key", "").empty());
          EXPECT_EQ(curve["vertices"].size(), 2u);
        }
      }
      std::sort(curves.begin(), curves.end());
      EXPECT_EQ(curves, c.curves);
    }
}

}  // namespace
