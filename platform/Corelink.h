// The platform runtime's functions in one include: start and end, creation of
// classes, task memory, BSTRs, the registry, memory streams and storages, and
// number texts.
#pragma once

#include "platform/Bstr.h"
#include "platform/ClassRegistry.h"
#include "platform/ComRuntime.h"
#include "platform/NumberFormat.h"
#include "platform/Registry.h"
#include "platform/Storage.h"
#include "platform/Stream.h"
#include "platform/TaskMemory.h"
