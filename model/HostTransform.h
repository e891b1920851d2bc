// A part's transform on the host, its units and its inertia.
//
// The CAD program's transform m[row][column] holds the x, y and z axes in
// rows 0 to 2 and the origin in row 3; the host's matrix takes the element
// (column, row), so the origin lands in its fourth column.
#pragma once

#include "creo/Toolkit.h"
#include "host/HostMatrix4.h"
#include "host/HostPart.h"

class CQXPlugInObject;

// The identity transform; 0.
int MakeIdentityMatrix(ProMatrix matrix);
// A new host matrix of the transform; the creation's failure when it cannot
// be made (and no matrix).
HRESULT MakeHostMatrix(const ProMatrix transform, HostMatrix4** matrix);
// A point (w 1) or a direction (w 0) through the host matrix, into out.
HRESULT TransformByHostMatrix(HostMatrix4& matrix, const double xyz[3], LONG w, double out[3]);
// Gives the host part its transform and the expected unit-system index and
// hands out the host matrix. With detect, the model's own index follows: 1
// when a known unit system differs from the expected one or none can be
// read, else 0. The creation's failure when no matrix can be made; then the
// part receives nothing.
int CreateHostTransform(HostPart* part, const ProMatrix transform, ProMdl model, int expectedUnits,
                        HostMatrix4** matrix, CQXPlugInObject* plugIn, bool detect);
// 0 when the model's length unit is the assembly's (or the assembly's is not
// known), 1 otherwise, also when the model's units cannot be read.
int CheckUnitSystem(ProMdl model, int expectedUnits, CQXPlugInObject* plugIn);
// The inertia tensor at the centre of gravity per unit density to the host
// part; HostPart::SetInertia's result, or the creation's failure.
HRESULT TransferInertiaTensor(const ProMassProperty& properties, HostPart* part);
