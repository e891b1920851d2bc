// The reference record of a geometry reference, as the binary stream
// carries it.
#pragma once

#include "plugin/OrvReferenceData.h"

class OrvGeomReference : public OrvReferenceData {
 public:
  static constexpr LONG kGeometryBaseType = 1;
  // The version the stream writer puts in front of every record.
  static constexpr LONG kStreamVersion = 2;

  OrvGeomReference() = default;
  OrvGeomReference(const OrvGeomReference& other) = default;
  OrvGeomReference& operator=(const OrvGeomReference& other);

  // A record built from a stream record: empty id list, base type 1, valid,
  // no keys; the rest from the stream.
  static OrvGeomReference FromStreamRecord(LONG assemblyId, LONG partId, LONG geomRefId,
                                           LONG geomRefType);

  void ToXml(std::u16string& text) const override;

  // The geometry reference id is the record's reference id.
  LONG GeomRefId() const { return OrvReferenceId; }

  LONG AssemblyId = 0;
};
