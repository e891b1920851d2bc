// A 3x3 matrix (the inertia tensor), keeping only the elements set.
#pragma once

#include "host/HostMatrix3.h"
#include "platform/ComObject.h"
#include "sim/host/HostObject.h"
#include "sim/host/RecordedObject.h"

namespace simhost {

// Also exposes its elements as a recorded matrix, so a part can copy exactly which elements were
// set.
class RecordingMatrix3 : public platform::ComObject<RecordingMatrix3, HostMatrix3, ISimRecordedMatrix>,
                         private HostObject {
 public:
  explicit RecordingMatrix3(std::shared_ptr<Recording> recording) : HostObject(std::move(recording)) {}

  HRESULT SetElement(LONG first, LONG second, double value) override {
    return Run("HostMatrix3::SetElement", [&] {
      // Rows and columns run from 0 to 2; anything else is refused before any element is touched.
      if (first < 0 || first > 2 || second < 0 || second > 2) return E_INVALIDARG;
      elements_.At(first, second) = value;
      return S_OK;
    });
  }

  // Unset elements come back empty rather than as zero.
  std::vector<std::optional<double>> Elements() override {
    return {elements_.elements.begin(), elements_.elements.end()};
  }

 private:
  MatrixRecord<3> elements_;
};

}  // namespace simhost
