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

// During a selective update: 1 when a part was not selected and has been
// dealt with (a host part without geometry named with its component key,
// its entry taken); 0 to go on: the component was selected, the host made
// no part for it, or it is a sub-assembly, which is then transferred as any
// other after its own part without geometry.
int HandleUnselectedComponent(std::u16string_view entry, ComponentWalkRecord& record, int type, HostPart** part);

// During the update pass of a selective update: S_OK when the component was
// not selected and has been dealt with (a host part without geometry named
// with its component key, its UpdateQueue entry taken); E_FAIL when it was
// selected; the host's failure when no part could be made (the entry is
// then not taken).
HRESULT HandleUnselectedUpdateComponent(ComponentWalkRecord& record, std::u16string_view entry);

// Writes the component's stored values from its stream into its model and
// sets the plug-in's refresh flag when a value changed. A failure when no
// stream is stored for the entry, it does not open, or the values cannot be
// written.
HRESULT UpdateComponentFromStream(ComponentWalkRecord& record, ProMdl model, std::u16string_view entry);
