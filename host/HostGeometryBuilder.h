// The host's geometry builder: the transfer creates every body, face, edge,
// vertex and curve through it and links them; HostModel::AttachGeometry then
// gives what it holds to a part. Created through the class registry as
// IUnknown; it may also offer HostBuilderConfig.
#pragma once

#include "platform/Unknown.h"

struct HostEntity;
struct HostEntityEnumerator;
struct IABrEvaluator;

struct HostGeometryBuilder : IUnknown {
  // An entity of the given kind described by its integers and reals; faces,
  // edges and curves come with an evaluator the host may call later.
  virtual HRESULT CreateEntity(LONG kind, LONG intCount, const LONG* ints, LONG realCount, const double* reals,
                               IABrEvaluator* evaluator, HostEntity** entity) = 0;
  // A host object of the entity that later links use as their context (a
  // body's item, a face's loop).
  virtual HRESULT AddChild(HostEntity* entity, LONG code, HostEntity** child, LONG flag) = 0;
  // Links child to parent within the context (a loop, a body item, or null).
  virtual HRESULT FinishEntity(HostEntity* parent, HostEntity* child, HostEntity* context, LONG sense,
                               LONG relation, HostEntity** link, LONG flag) = 0;
  virtual HRESULT Complete(LONG mode) = 0;
  // Ends the body being built.
  virtual HRESULT EndBody() = 0;
  // The bodies built so far.
  virtual HRESULT GetEntities(HostEntityEnumerator** bodies) = 0;

 protected:
  ~HostGeometryBuilder() = default;
};
QX_DECLARE_IID(HostGeometryBuilder, 0xB6F27453, 0x3C00, 0x47AD, 0xAF, 0x43, 0x02, 0xB6, 0x61, 0xEB, 0x7D, 0x24);
