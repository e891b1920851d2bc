// The host's objects that the module's frame creates through the platform
// runtime: the plug-in registry, the host connection and the message service
// (a host model used only for the texts of message keys).
#pragma once

#include <string>
#include <string_view>

#include "host/HostConnection.h"
#include "host/HostModel.h"
#include "host/HostPluginRegistry.h"
#include "platform/ClassFactory.h"
#include "platform/ComPtr.h"

// In-process, in-process handler, local and remote servers.
inline constexpr DWORD kCorelinkContext = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER |
                                          CLSCTX_REMOTE_SERVER;

// Each creates the class through the runtime and asks for one interface: the
// plug-in registry's and the host connection's.
HRESULT CreateCorelinkObject(HostPluginRegistry** object, REFCLSID clsid, IUnknown* outer, DWORD context);
HRESULT CreateCorelinkObject2(HostConnection** object, REFCLSID clsid, IUnknown* outer, DWORD context);

// A host model, reset once, for message texts.
HRESULT CreateMessageService(HostModel** model);
// The host's text of a key; empty when it has none.
std::u16string MessageTextOf(HostModel* model, std::u16string_view key);
