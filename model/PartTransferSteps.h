// Steps that every part transfer takes the same way, whether it reads a
// part by itself, a component or the root assembly's own geometry.
#pragma once

#include <cstdint>
#include <map>
#include <string_view>

#include "creo/Toolkit.h"
#include "host/HostGeometryBuilder.h"
#include "host/HostMatrix4.h"
#include "host/HostPart.h"
#include "platform/BstrHolder.h"
#include "platform/ComPtr.h"

// A new geometry builder, configured as the transfer fills it; E_FAIL when
// the host cannot make one.
HRESULT CreateGeometryBuilder(ComPtr<HostGeometryBuilder>& builder);

// A "Body Name:" selection on the body, valued with the text.
void AddBodyName(HostPart& part, int bodyId, std::u16string_view value);
// Body names of the quilt bodies (quilt id to host body id): prefix, then
// "[" + the quilt id + "]"; and of the curve bodies (host body id to the
// name the curve transfer recorded). Both maps are emptied.
void AddQuiltAndCurveBodyNames(HostPart& part, std::u16string_view prefix, std::map<std::int32_t, std::int32_t>& quilts,
                               std::map<std::int32_t, BstrHolder>& curves);

// The centre of gravity (placed by the part's matrix; none without one),
// the inertia tensor and, when asked for, the volume.
void SendMassProperties(HostPart& part, HostMatrix4* matrix, const ProMassProperty& properties, bool sendVolume);
