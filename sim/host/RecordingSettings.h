// The host's settings object. Its own data in "Initialize2" follows the
// output path: the 25 values of SettingsValues in getter order, each int an
// int32 and each text in the host's wide form, in the stream's byte order.
#pragma once

#include "host/HostSettings.h"
#include "platform/ComObject.h"
#include "sim/host/HostObject.h"
#include "sim/host/SettingsValues.h"

namespace simhost {

// A settings object whose getters each return one field of values_. Nothing in this class changes
// those values except LoadFromStream, and Values lets a test see all of them at once.
class RecordingSettings : public platform::ComObject<RecordingSettings, HostSettings>, private HostObject {
 public:
  // values_ starts default-constructed and keeps those values until a stream is loaded.
  explicit RecordingSettings(std::shared_ptr<Recording> recording) : HostObject(std::move(recording)) {}

  // Reads the values from the stream's current position; a value the stream
  // cannot supply keeps its default, and the load then fails.
  HRESULT LoadFromStream(IStream* stream) override;

  // Each getter passes its own name and the current field value to Get, which prefixes the name
  // with HostSettings:: for Run. Int fields use the LONG overload and text fields the BSTR one.
  // Because values follow getter order, the first int32 in the stream, say 1, is what this getter
  // returns after a load.
  HRESULT GetTransferSolidBodies(LONG* value) override {
    return Get("GetTransferSolidBodies", values_.transferSolidBodies, value);
  }
  HRESULT GetTransferSurfaceBodies(LONG* value) override {
    return Get("GetTransferSurfaceBodies", values_.transferSurfaceBodies, value);
  }
  HRESULT GetTransferLineBodies(LONG* value) override {
    return Get("GetTransferLineBodies", values_.transferLineBodies, value);
  }
  // The reserved flags are stored, loaded and returned like any other int field.
  HRESULT GetReservedFlagA(LONG* value) override { return Get("GetReservedFlagA", values_.reservedFlagA, value); }
  HRESULT GetParameterLevel(LONG* value) override { return Get("GetParameterLevel", values_.parameterLevel, value); }
  // The text getters go through the BSTR overload, which sets the caller's pointer to null before
  // Run so that it holds nothing unless ReturnText fills it.
  HRESULT GetParameterKeys(BSTR* keys) override { return Get("GetParameterKeys", values_.parameterKeys, keys); }
  HRESULT GetItemNameSelections(LONG* value) override {
    return Get("GetItemNameSelections", values_.itemNameSelections, value);
  }
  HRESULT GetItemNameKeys(BSTR* keys) override { return Get("GetItemNameKeys", values_.itemNameKeys, keys); }
  HRESULT GetLayerSelections(LONG* value) override { return Get("GetLayerSelections", values_.layerSelections, value); }
  HRESULT GetLayerKeys(BSTR* keys) override { return Get("GetLayerKeys", values_.layerKeys, keys); }
  HRESULT GetSplineFaceKind(LONG* value) override { return Get("GetSplineFaceKind", values_.splineFaceKind, value); }
  HRESULT GetTransferMaterials(LONG* value) override {
    return Get("GetTransferMaterials", values_.transferMaterials, value);
  }
  HRESULT GetSmartUpdate(LONG* value) override { return Get("GetSmartUpdate", values_.smartUpdate, value); }
  HRESULT GetTransferParameters(LONG* value) override {
    return Get("GetTransferParameters", values_.transferParameters, value);
  }
  HRESULT GetAnalysis2D(LONG* value) override { return Get("GetAnalysis2D", values_.analysis2D, value); }
  HRESULT GetMixedBodyChoice(LONG* value) override { return Get("GetMixedBodyChoice", values_.mixedBodyChoice, value); }
  HRESULT GetTransferCoordinateSystems(LONG* value) override {
    return Get("GetTransferCoordinateSystems", values_.transferCoordinateSystems, value);
  }
  HRESULT GetTransferWorkPoints(LONG* value) override {
    return Get("GetTransferWorkPoints", values_.transferWorkPoints, value);
  }
  HRESULT GetReservedFlagB(LONG* value) override { return Get("GetReservedFlagB", values_.reservedFlagB, value); }
  HRESULT GetShareInstanceGeometry(LONG* value) override {
    return Get("GetShareInstanceGeometry", values_.shareInstanceGeometry, value);
  }
  HRESULT GetReservedFlagC(LONG* value) override { return Get("GetReservedFlagC", values_.reservedFlagC, value); }
  HRESULT GetSplitDisjointBodies(LONG* value) override {
    return Get("GetSplitDisjointBodies", values_.splitDisjointBodies, value);
  }
  HRESULT GetGeometryMode(LONG* value) override { return Get("GetGeometryMode", values_.geometryMode, value); }
  HRESULT GetEvaluatorTessellation(LONG* value) override {
    return Get("GetEvaluatorTessellation", values_.evaluatorTessellation, value);
  }
  // The 21 int getters and 4 text getters together cover all 25 values of SettingsValues.
  HRESULT GetCoordinateSystemKeys(BSTR* keys) override {
    return Get("GetCoordinateSystemKeys", values_.coordinateSystemKeys, keys);
  }

  // Gives the whole set, including fields no getter has been asked for, for assertions.
  const SettingsValues& Values() const { return values_; }

 private:
  // Both overloads refuse a null out-pointer with E_POINTER before Run. The value comes from the
  // caller, so each getter reports values_ as it stands at that call.
  HRESULT Get(std::string_view getter, std::int32_t value, LONG* out);
  HRESULT Get(std::string_view getter, const std::u16string& value, BSTR* out);

  // The single store read by every getter. LoadFromStream replaces it wholesale, even after a
  // partial read.
  SettingsValues values_;
};

}  // namespace simhost
