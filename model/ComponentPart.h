// One component of an assembly into the host: the per-component step of the
// transfer pass, and the transfer of a component's part (or of the root
// assembly's own geometry).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "creo/Toolkit.h"
#include "host/HostAssemblyPart.h"
#include "host/HostModel.h"
#include "host/HostPart.h"
#include "model/ComponentWalkRecord.h"
#include "platform/BstrHolder.h"

// A model's mass properties, when they were computed (geometry mode 0 and
// the CAD program delivered them); nothing is sent from a record that was
// not.
using MassProperties = std::optional<ProMassProperty>;

// Decides how the component reaches the host and finishes its host part;
// takes the component's entry from the ComponentQueue. 0 to go on,
// PRO_TK_USER_ABORT when the transfer was cancelled, PRO_TK_GENERAL_ERROR
// when a part's transfer failed.
ProError ProcessComponentPart(ProMdl model, ComponentWalkRecord& record, std::u16string_view name, int type);

// The component's part into a new host part under the parent: S_OK; S_FALSE
// when the part sent no body (no host part); E_ABORT when cancelled; E_FAIL
// when the geometry builder cannot be made or the component's path or
// transform cannot be read (before any host part is made); the failure of
// the body transfer or of the host part's making. The out part is set first
// and holds the host part whenever one was made. unchanged: the host keeps
// the part's geometry from before.
HRESULT TransferPart(ProMdl model, std::u16string_view name, PartDataCollector* context, HostModel* hostModel,
                     CQXPlugInObject* plugIn, HostAssemblyPart* parent, HostPart** part, int unchanged,
                     const MassProperties& massProperties);

// The root assembly's own geometry into a host part under the parent, placed
// by the identity; the same results.
HRESULT TransferPartInstance(ProMdl model, std::u16string_view modelName, PartDataCollector* context,
                             HostModel* hostModel, CQXPlugInObject* plugIn, HostAssemblyPart* parent, HostPart** part,
                             const MassProperties& massProperties);

// The part transfer of a component in geometry mode 0, passing it as
// unchanged when its fingerprint, area and transform agree with what was
// stored for it.
HRESULT SmartUpdateComponent(ProMdl model, std::u16string_view newFingerprint, std::u16string_view name,
                             ComponentWalkRecord& record, std::u16string_view storedFingerprint, double storedArea,
                             const double storedTransform[16], const MassProperties& massProperties,
                             HostPart** part);

// During a selective update: 1 when the component was not selected and has
// been dealt with (its entry taken), anything else to go on.
int HandleUnselectedComponent(std::u16string_view entry, ComponentWalkRecord& record, int type, HostPart** part);
