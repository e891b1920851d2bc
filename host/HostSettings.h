// The host's settings object: it reads its own data from the settings stream
// and answers one getter per setting, in the order the module reads them.
#pragma once

#include "platform/Unknown.h"

struct IStream;

struct HostSettings : IUnknown {
  // Reads the object's own data from the stream's current position.
  virtual HRESULT LoadFromStream(IStream* stream) = 0;
  virtual HRESULT GetTransferSolidBodies(LONG* value) = 0;
  virtual HRESULT GetTransferSurfaceBodies(LONG* value) = 0;
  virtual HRESULT GetTransferLineBodies(LONG* value) = 0;
  virtual HRESULT GetReservedFlagA(LONG* value) = 0;
  virtual HRESULT GetParameterLevel(LONG* value) = 0;
  virtual HRESULT GetParameterKeys(BSTR* keys) = 0;
  virtual HRESULT GetItemNameSelections(LONG* value) = 0;
  virtual HRESULT GetItemNameKeys(BSTR* keys) = 0;
  virtual HRESULT GetLayerSelections(LONG* value) = 0;
  virtual HRESULT GetLayerKeys(BSTR* keys) = 0;
  virtual HRESULT GetSplineFaceKind(LONG* value) = 0;
  virtual HRESULT GetTransferMaterials(LONG* value) = 0;
  virtual HRESULT GetSmartUpdate(LONG* value) = 0;
  virtual HRESULT GetTransferParameters(LONG* value) = 0;
  virtual HRESULT GetAnalysis2D(LONG* value) = 0;
  virtual HRESULT GetMixedBodyChoice(LONG* value) = 0;
  virtual HRESULT GetTransferCoordinateSystems(LONG* value) = 0;
  virtual HRESULT GetTransferWorkPoints(LONG* value) = 0;
  virtual HRESULT GetReservedFlagB(LONG* value) = 0;
  virtual HRESULT GetShareInstanceGeometry(LONG* value) = 0;
  virtual HRESULT GetReservedFlagC(LONG* value) = 0;
  virtual HRESULT GetSplitDisjointBodies(LONG* value) = 0;
  virtual HRESULT GetGeometryMode(LONG* value) = 0;
  virtual HRESULT GetEvaluatorTessellation(LONG* value) = 0;
  virtual HRESULT GetCoordinateSystemKeys(BSTR* keys) = 0;

 protected:
  ~HostSettings() = default;
};
QX_DECLARE_IID(HostSettings, 0xEC8AF92D, 0xB44D, 0x42DC, 0x82, 0x27, 0x9C, 0xEF, 0x92, 0xE4, 0xBF, 0xDE);
