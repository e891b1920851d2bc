// The host's settings: the values the settings object answers through its
// getters, in getter order. The recording host keeps them in "Initialize2"
// right after the output path, in this order: each int as an int32, each
// text in the host's wide form (see StreamWriter).
#pragma once

#include <cstdint>
#include <string>

namespace simhost {

struct SettingsValues {
  std::int32_t transferSolidBodies = 1;
  std::int32_t transferSurfaceBodies = 0;
  std::int32_t transferLineBodies = 0;
  std::int32_t reservedFlagA = 0;
  std::int32_t parameterLevel = 0;
  std::u16string parameterKeys;
  std::int32_t itemNameSelections = 0;
  std::u16string itemNameKeys;
  std::int32_t layerSelections = 0;
  std::u16string layerKeys;
  std::int32_t splineFaceKind = 0;
  std::int32_t transferMaterials = 0;
  std::int32_t smartUpdate = 0;
  std::int32_t transferParameters = 0;
  std::int32_t analysis2D = 0;
  std::int32_t mixedBodyChoice = 0;
  std::int32_t transferCoordinateSystems = 0;
  std::int32_t transferWorkPoints = 0;
  std::int32_t reservedFlagB = 0;
  std::int32_t shareInstanceGeometry = 0;
  std::int32_t reservedFlagC = 0;
  std::int32_t splitDisjointBodies = 0;
  std::int32_t geometryMode = 0;
  std::int32_t evaluatorTessellation = 0;
  std::u16string coordinateSystemKeys;

  // Visits every value in getter order: f(int32&) or f(std::u16string&).
  template <class Self, class F>
  static void ForEach(Self& s, F&& f) {
    f(s.transferSolidBodies);
    f(s.transferSurfaceBodies);
    f(s.transferLineBodies);
    f(s.reservedFlagA);
    f(s.parameterLevel);
    f(s.parameterKeys);
    f(s.itemNameSelections);
    f(s.itemNameKeys);
    f(s.layerSelections);
    f(s.layerKeys);
    f(s.splineFaceKind);
    f(s.transferMaterials);
    f(s.smartUpdate);
    f(s.transferParameters);
    f(s.analysis2D);
    f(s.mixedBodyChoice);
    f(s.transferCoordinateSystems);
    f(s.transferWorkPoints);
    f(s.reservedFlagB);
    f(s.shareInstanceGeometry);
    f(s.reservedFlagC);
    f(s.splitDisjointBodies);
    f(s.geometryMode);
    f(s.evaluatorTessellation);
    f(s.coordinateSystemKeys);
  }

  friend bool operator==(const SettingsValues&, const SettingsValues&) = default;
};

}  // namespace simhost
