#include "platform/FreeThreadedMarshaler.h"

HRESULT CoCreateFreeThreadedMarshaler(IUnknown*, IUnknown** marshaler) {
  if (marshaler) *marshaler = nullptr;
  return E_NOTIMPL;
}
