#include "platform/Storage.h"

HRESULT OrvStgCreateDocfile(LPCOLESTR, DWORD, DWORD, IStorage** storage) {
  if (storage) *storage = nullptr;
  return E_NOTIMPL;
}
HRESULT StgCreateDocfile(LPCOLESTR name, DWORD mode, DWORD reserved, IStorage** storage) {
  return OrvStgCreateDocfile(name, mode, reserved, storage);
}
