// A part's transform on the host, its units and its inertia.
#pragma once

#include "creo/Toolkit.h"
#include "host/HostMatrix4.h"
#include "host/HostPart.h"

class CQXPlugInObject;

// The identity transform; 0.
int MakeIdentityMatrix(ProMatrix matrix);
// Gives the host part its transform and unit system and hands out the host
// matrix; with detect, the model's unit system is compared with the expected
// index (1 when it differs).
int CreateHostTransform(HostPart* part, const ProMatrix transform, ProMdl model, int expectedUnits,
                        HostMatrix4** matrix, CQXPlugInObject* plugIn, bool detect);
// The inertia tensor of the mass properties to the host part.
HRESULT TransferInertiaTensor(const ProMassProperty& properties, HostPart* part);
