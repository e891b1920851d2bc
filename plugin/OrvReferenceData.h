// A reference record: identifies one geometric entity of a part across
// transfers (which part, which assembly, which reference, and whether it still
// resolves).
#pragma once

#include <string>
#include <string_view>

#include "platform/WinTypes.h"
#include "plugin/QXList.h"

class OrvReferenceData {
 public:
  OrvReferenceData() = default;
  OrvReferenceData(const OrvReferenceData& other);
  // Copies every field; keys are copied as new BSTRs of the same byte length.
  // Raises E_OUTOFMEMORY (platform::HResultError) when a key cannot be copied,
  // leaving the target as it was.
  OrvReferenceData& operator=(const OrvReferenceData& other);
  virtual ~OrvReferenceData();

  // The record's XML form.
  virtual void ToXml(std::u16string& text) const;
  // Takes a text, empties it and returns 0; the record is not touched.
  virtual int FromXml(std::u16string& text);

  // Replaces a key; the record takes ownership of the given BSTR (or null).
  void SetOrvReferenceKey(BSTR key);
  void SetModelKey(BSTR key);
  BSTR GetOrvReferenceKey() const { return orvReferenceKey_; }
  BSTR GetModelKey() const { return modelKey_; }

  LONG PartGID = 0;
  QXList Ids;
  LONG OrvReferenceBaseId = 0;
  LONG OrvReferenceBaseType = 0;
  LONG OrvReferenceId = 0;
  LONG GeomRefType = 0;
  bool ReferenceValid = false;
  LONG PartId = 0;
  // A further value, 0 in every record the system builds; copied with it.
  LONG Reserved = 0;

 protected:
  // One element named name with the record's fields as attributes, then extra.
  void WriteXmlElement(std::u16string& text, std::u16string_view name,
                       std::u16string_view extra) const;

 private:
  BSTR orvReferenceKey_ = nullptr;
  BSTR modelKey_ = nullptr;
};
