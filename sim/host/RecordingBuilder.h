// The geometry builder: records every entity, context object and link in the
// order the module made them, and each end of a body.
#pragma once

#include "host/HostBuilderConfig.h"
#include "host/HostGeometryBuilder.h"
#include "platform/ComObject.h"
#include "sim/host/HostObject.h"
#include "sim/host/RecordedObject.h"

namespace simhost {

class RecordingBuilder
    : public platform::ComObject<RecordingBuilder, HostGeometryBuilder, HostBuilderConfig, ISimRecorded>,
      private HostObject {
 public:
  explicit RecordingBuilder(std::shared_ptr<Recording> recording)
      : HostObject(std::move(recording)), id_(Rec().AddBuilder()) {}

  HRESULT CreateEntity(LONG kind, LONG intCount, const LONG* ints, LONG realCount, const double* reals,
                       IABrEvaluator* evaluator, HostEntity** entity) override;
  HRESULT AddChild(HostEntity* entity, LONG code, HostEntity** child, LONG flag) override;
  HRESULT FinishEntity(HostEntity* parent, HostEntity* child, HostEntity* context, LONG sense, LONG relation,
                       HostEntity** link, LONG flag) override;
  HRESULT Complete(LONG mode) override;
  HRESULT EndBody() override;
  HRESULT GetEntities(HostEntityEnumerator** bodies) override;
  HRESULT SetMode(LONG mode) override;
  int RecordId() override { return id_; }

 private:
  // The id of an entity of this recording, or 0.
  int EntityId(HostEntity* entity);

  int id_;
};

}  // namespace simhost
