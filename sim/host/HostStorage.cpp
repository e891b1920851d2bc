/*
 * Builds an in-memory compound storage and writes each named stream's bytes into it in order. The
 * first failure stops the loop, and the partly filled storage is released without being handed
 * out.
 */
#include "sim/host/HostStorage.h"

namespace simhost {

HRESULT MakeHostStorage(const std::vector<NamedStream>& streams, IStorage** storage) {
  if (!storage) return E_POINTER;
  *storage = nullptr;
  ComPtr<IStorage> made;
  HRESULT hr = OrvStgCreateDocfile(nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, made.Put());
  for (const auto& [name, bytes] : streams) {
    if (FAILED(hr)) break;
    ComPtr<IStream> stream;
    hr = made->CreateStream(name.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, 0, stream.Put());
    ULONG written = 0;
    if (SUCCEEDED(hr)) hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
    // A short write counts as a failure, reported as STG_E_MEDIUMFULL.
    if (SUCCEEDED(hr) && written != bytes.size()) hr = STG_E_MEDIUMFULL;
  }
  if (FAILED(hr)) return hr;
  *storage = made.Detach();
  return S_OK;
}

ComPtr<IStorage> MakeHostStorage(const std::vector<NamedStream>& streams) {
  ComPtr<IStorage> storage;
  // This overload drops the HRESULT: any failure simply gives null.
  return SUCCEEDED(MakeHostStorage(streams, storage.Put())) ? storage : nullptr;
}

}  // namespace simhost
