// STEP files written as text, entity by entity, for tests that need a file
// no writer would make (a broken bound, a solid whose faces share no edge):
// one part product whose shape representation holds the items given.
#pragma once

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

class StepText {
 public:
  struct Point {
    double x = 0, y = 0, z = 0;
    auto operator<=>(const Point&) const = default;
  };

  // Entities are numbered from 100 on; the header and the product take the
  // numbers below.
  int Add(const std::string& entity) {
    body_ += "#" + std::to_string(next_) + " = " + entity + ";\n";
    return next_++;
  }
  static std::string Ref(int id) { return "#" + std::to_string(id); }
  static std::string List(const std::vector<int>& ids) {
    std::string list = "(";
    for (std::size_t i = 0; i < ids.size(); ++i) list += (i ? "," : "") + Ref(ids[i]);
    return list + ")";
  }

  int CartesianPoint(Point p) { return Add("CARTESIAN_POINT(''," + Triple(p) + ")"); }
  int Direction(Point d) { return Add("DIRECTION(''," + Triple(d) + ")"); }
  int Plane(Point origin, Point normal, Point xAxis) {
    const int o = CartesianPoint(origin), z = Direction(normal), x = Direction(xAxis);
    return Add("PLANE(''," + Ref(Add("AXIS2_PLACEMENT_3D(''," + Ref(o) + "," + Ref(z) + "," + Ref(x) + ")")) + ")");
  }
  int Line(Point from, Point to) {
    const double length = std::hypot(to.x - from.x, to.y - from.y, to.z - from.z);
    const Point d{(to.x - from.x) / length, (to.y - from.y) / length, (to.z - from.z) / length};
    return Add("LINE(''," + Ref(CartesianPoint(from)) + "," + Ref(Add("VECTOR(''," + Ref(Direction(d)) + ",1.)")) + ")");
  }
  int Vertex(Point p) { return Add("VERTEX_POINT(''," + Ref(CartesianPoint(p)) + ")"); }
  int EdgeCurve(int from, int to, int curve) {
    return Add("EDGE_CURVE(''," + Ref(from) + "," + Ref(to) + "," + Ref(curve) + ",.T.)");
  }
  int OrientedEdge(int edge, bool forward) {
    return Add("ORIENTED_EDGE('',*,*," + Ref(edge) + (forward ? ",.T.)" : ",.F.)"));
  }
  int Loop(const std::vector<int>& orientedEdges) { return Add("EDGE_LOOP(''," + List(orientedEdges) + ")"); }
  int Face(int loop, int surface) {
    return Add("ADVANCED_FACE(''," + List({Add("FACE_OUTER_BOUND(''," + Ref(loop) + ",.T.)")}) + "," + Ref(surface) +
               ",.T.)");
  }

  // What faces share: one vertex per point and one edge per pair of points.
  struct Shared {
    std::map<Point, int> vertices;
    std::map<std::pair<Point, Point>, int> edges;
  };

  // The planar face inside the polygon, its corners counter-clockwise seen
  // from the side the normal points to; with `shared`, faces that meet share
  // their edges and vertices, without it each face has its own.
  int PolygonFace(const std::vector<Point>& corners, Point normal, Shared* shared = nullptr) {
    Shared own;
    Shared& with = shared ? *shared : own;
    std::vector<int> edges;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const Point a = corners[i], b = corners[(i + 1) % corners.size()];
      if (const auto back = with.edges.find({b, a}); back != with.edges.end()) {
        edges.push_back(OrientedEdge(back->second, false));
        continue;
      }
      const int from = VertexOf(a, with), to = VertexOf(b, with);
      const int edge = EdgeCurve(from, to, Line(a, b));
      with.edges[{a, b}] = edge;
      edges.push_back(OrientedEdge(edge, true));
    }
    const Point x{corners[1].x - corners[0].x, corners[1].y - corners[0].y, corners[1].z - corners[0].z};
    return Face(Loop(edges), Plane(corners[0], normal, x));
  }

  // The six faces of the cube with the corner and edge length, normals out.
  std::vector<int> CubeFaces(Point at, double size, Shared* shared) {
    const auto p = [&](int i, int j, int k) { return Point{at.x + i * size, at.y + j * size, at.z + k * size}; };
    return {PolygonFace({p(0, 0, 0), p(0, 1, 0), p(1, 1, 0), p(1, 0, 0)}, {0, 0, -1}, shared),
            PolygonFace({p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1)}, {0, 0, 1}, shared),
            PolygonFace({p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1)}, {0, -1, 0}, shared),
            PolygonFace({p(0, 1, 0), p(0, 1, 1), p(1, 1, 1), p(1, 1, 0)}, {0, 1, 0}, shared),
            PolygonFace({p(0, 0, 0), p(0, 0, 1), p(0, 1, 1), p(0, 1, 0)}, {-1, 0, 0}, shared),
            PolygonFace({p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1)}, {1, 0, 0}, shared)};
  }
  int Shell(bool closed, const std::vector<int>& faces) {
    return Add(std::string(closed ? "CLOSED_SHELL" : "OPEN_SHELL") + "(''," + List(faces) + ")");
  }
  int Solid(const std::string& name, int shell) { return Add("MANIFOLD_SOLID_BREP('" + name + "'," + Ref(shell) + ")"); }
  int SurfaceModel(int shell) { return Add("SHELL_BASED_SURFACE_MODEL(''," + List({shell}) + ")"); }

  // The file: the product, in millimetres, its shape of the items given in a
  // representation of the type given.
  std::string File(const std::string& product, const std::string& representation, const std::vector<int>& items) const {
    return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
           "FILE_NAME('','2024-01-01T00:00:00',(''),(''),'','','');\n"
           "FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));\nENDSEC;\nDATA;\n"
           "#1 = APPLICATION_CONTEXT('');\n#2 = PRODUCT_CONTEXT('',#1,'mechanical');\n"
           "#3 = PRODUCT('" + product + "','" + product + "','',(#2));\n"
           "#4 = PRODUCT_DEFINITION_FORMATION('','',#3);\n"
           "#5 = PRODUCT_DEFINITION_CONTEXT('part definition',#1,'design');\n"
           "#6 = PRODUCT_DEFINITION('design','',#4,#5);\n#7 = PRODUCT_DEFINITION_SHAPE('','',#6);\n"
           "#8 = SHAPE_DEFINITION_REPRESENTATION(#7,#9);\n"
           "#9 = " + representation + "(''," + List(items) + ",#10);\n"
           "#10 = ( GEOMETRIC_REPRESENTATION_CONTEXT(3) GLOBAL_UNCERTAINTY_ASSIGNED_CONTEXT((#14)) "
           "GLOBAL_UNIT_ASSIGNED_CONTEXT((#11,#12,#13)) REPRESENTATION_CONTEXT('','') );\n"
           "#11 = ( LENGTH_UNIT() NAMED_UNIT(*) SI_UNIT(.MILLI.,.METRE.) );\n"
           "#12 = ( NAMED_UNIT(*) PLANE_ANGLE_UNIT() SI_UNIT($,.RADIAN.) );\n"
           "#13 = ( NAMED_UNIT(*) SI_UNIT($,.STERADIAN.) SOLID_ANGLE_UNIT() );\n"
           "#14 = UNCERTAINTY_MEASURE_WITH_UNIT(LENGTH_MEASURE(1.E-07),#11,'distance_accuracy_value','');\n" +
           body_ + "ENDSEC;\nEND-ISO-10303-21;\n";
  }
  void Write(const std::string& path, const std::string& product, const std::string& representation,
             const std::vector<int>& items) const {
    std::ofstream(path, std::ios::binary) << File(product, representation, items);
  }

 private:
  static std::string Triple(Point p) {
    return "(" + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + ")";
  }
  int VertexOf(Point p, Shared& shared) {
    const auto found = shared.vertices.find(p);
    if (found != shared.vertices.end()) return found->second;
    return shared.vertices[p] = Vertex(p);
  }

  std::string body_;
  int next_ = 100;
};
