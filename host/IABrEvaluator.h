// The host's evaluator interface: the module hands one with every face, edge
// and curve, and the host calls it back for what the entity's data does not
// carry. Coordinates are the part's model coordinates; parameters are the
// surface's uv (two doubles) or the normalised t of an edge or curve (one).
#pragma once

#include "platform/Unknown.h"

struct IABrEvaluator : IUnknown {
  virtual HRESULT Evaluate(const double* parameter, double* point) = 0;
  virtual HRESULT EvaluateNormal(const double* uv, double* normal) = 0;
  // The parameter of the point's projection and the point at that parameter.
  virtual HRESULT ProjectPoint(const double* point, double* parameter, double* projected) = 0;
  virtual HRESULT EdgeLength(double t1, double t2, double* length) = 0;
  // The surface's extent: its minimum and maximum corners.
  virtual HRESULT SurfaceVectors(double* minCorner, double* maxCorner) = 0;
  // Facets of a face: per triangle the four values 3, i2, i1, i0; the vertex
  // positions and normals as x, y, z per vertex. The three blocks come from
  // the task allocator and belong to the caller.
  virtual HRESULT Tessellate(LONG* facetValueCount, LONG** facets, LONG* vertexCount, float** vertices,
                             float** normals) = 0;
  // Reserved by the host.
  virtual HRESULT Reserved() = 0;

 protected:
  ~IABrEvaluator() = default;
};
QX_DECLARE_IID(IABrEvaluator, 0x30824140, 0x98BD, 0x45F4, 0x82, 0xFD, 0xDF, 0xB1, 0x30, 0x42, 0x3E, 0x10);
