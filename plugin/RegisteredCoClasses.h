// The listing of the module's co-classes for the platform runtime, which
// registers them itself: the module writes no registry entries.
#pragma once

#include "platform/Bstr.h"
#include "platform/Guid.h"

// The co-class's registry hook. In listing mode (set by the listing and kept
// from then on) it adds its ProgID and a copy of its class id, both in the
// runtime's task memory, to the list of registered co-classes; E_FAIL when
// either cannot be allocated. Outside listing mode it does nothing.
HRESULT UpdateRegistry(BOOL doRegister);

// The co-classes for the runtime: count, an array of ProgIDs and an array of
// pointers to class-id copies, all in task memory and owned by the caller.
// No arrays when the count is 0 (also when they cannot be allocated).
HRESULT ListRegisteredCoClasses(ULONG* count, BSTR** progIds, CLSID*** classIds);
// The co-classes registered at run time with their categories: none here.
HRESULT ListRuntimeRegisteredCoClasses(ULONG* count, CLSID*** classIds, GUID*** categories);
