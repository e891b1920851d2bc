/*
 * Builds geometry-reference records: a copy that adds AssemblyId to the base copy, a factory from
 * the stream's four values, and XML that appends AssemblyId to the base attributes.
 */
#include "plugin/OrvGeomReference.h"

#include <string>

#include "platform/TextConversion.h"

// The base part is copied first; if a key copy throws, AssemblyId is left as it was.
OrvGeomReference& OrvGeomReference::operator=(const OrvGeomReference& other) {
  OrvReferenceData::operator=(other);
  AssemblyId = other.AssemblyId;
  return *this;
}

OrvGeomReference OrvGeomReference::FromStreamRecord(LONG assemblyId, LONG partId, LONG geomRefId,
                                                    LONG geomRefType) {
  OrvGeomReference record;
  record.OrvReferenceBaseType = kGeometryBaseType;
  record.ReferenceValid = true;
  record.PartId = partId;
  record.OrvReferenceId = geomRefId;
  record.GeomRefType = geomRefType;
  record.AssemblyId = assemblyId;
  return record;
}

void OrvGeomReference::ToXml(std::u16string& text) const {
  // For example, AssemblyId 7 adds AssemblyId="7" after the base attributes, just before the
  // closing "/>".
  WriteXmlElement(text, u"OrvGeomReference",
                  u" AssemblyId=\"" + platform::ToUtf16(std::to_string(AssemblyId)) + u"\"");
}
