// The root of a part's entities: level 3 lists the bodies of the geometry
// the part carries.
#pragma once

#include "host/HostEntityContainer.h"
#include "platform/ComObject.h"
#include "sim/host/HostObject.h"

namespace simhost {

class RecordingEntityRoot : public platform::ComObject<RecordingEntityRoot, HostEntityContainer>,
                            private HostObject {
 public:
  RecordingEntityRoot(std::shared_ptr<Recording> recording, int part)
      : HostObject(std::move(recording)), part_(part) {}

  HRESULT GetEntities(LONG level, HostEntityList** entities) override;

 private:
  int part_;
};

}  // namespace simhost
