// A 4x4 transform: elements as SetElement gave them, the identity elsewhere;
// a point p maps to M p (the translation is in the fourth column).
#pragma once

#include "host/HostMatrix4.h"
#include "platform/ComObject.h"
#include "sim/host/HostObject.h"
#include "sim/host/RecordedObject.h"

namespace simhost {

class RecordingMatrix4 : public platform::ComObject<RecordingMatrix4, HostMatrix4, ISimRecordedMatrix>,
                         private HostObject {
 public:
  explicit RecordingMatrix4(std::shared_ptr<Recording> recording, MatrixRecord<4> elements = {})
      : HostObject(std::move(recording)), elements_(elements) {}

  HRESULT GetElement(LONG first, LONG second, double* value) override;
  HRESULT SetElement(LONG first, LONG second, double value) override;
  HRESULT TransformPoint(double x, double y, double z, LONG w, HostPoint** point) override;

  std::vector<std::optional<double>> Elements() override;

  // The element's value: as set, or the identity's.
  double At(int first, int second) const;

 private:
  MatrixRecord<4> elements_;
};

}  // namespace simhost
