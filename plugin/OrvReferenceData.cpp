/*
 * Manages the record's two owned BSTR keys and its XML text. Copy assignment duplicates both keys
 * before replacing anything. The setters free the old key when a different one is given, and the
 * destructor frees both. WriteXmlElement renders every numeric field, and each key that is not
 * null, as attributes of one empty element.
 */
#include "plugin/OrvReferenceData.h"

#include <string>

#include "platform/Bstr.h"
#include "platform/HResultError.h"
#include "platform/TextConversion.h"

namespace {

// A new BSTR of the same byte length (null for null).
BSTR CopyKey(BSTR key) {
  if (!key) return nullptr;
  // A failed allocation raises instead of returning null. Copying by byte length keeps the key's
  // exact contents.
  return platform::ThrowIfNull(
      SysAllocStringByteLen(reinterpret_cast<const char*>(key), SysStringByteLen(key)));
}

void AppendNumber(std::u16string& text, std::u16string_view name, long value) {
  text += u' ';
  text += name;
  text += u"=\"";
  text += platform::ToUtf16(std::to_string(value));
  text += u'"';
}

void AppendKey(std::u16string& text, std::u16string_view name, BSTR key) {
  // A null key writes no attribute at all, while an empty key writes OrvReferenceKey="".
  if (!key) return;
  text += u' ';
  text += name;
  text += u"=\"";
  for (char16_t c : platform::BstrView(key)) {
    // Attributes are double-quoted. For example, the key a"b<c is written as a&quot;b&lt;c.
    switch (c) {
      case u'&': text += u"&amp;"; break;
      case u'<': text += u"&lt;"; break;
      case u'>': text += u"&gt;"; break;
      case u'"': text += u"&quot;"; break;
      default: text += c;
    }
  }
  text += u'"';
}

}  // namespace

// The keys start out null, so the assignment below has nothing of its own to free.
OrvReferenceData::OrvReferenceData(const OrvReferenceData& other) { *this = other; }

OrvReferenceData& OrvReferenceData::operator=(const OrvReferenceData& other) {
  if (this == &other) return *this;
  // Both copies are made before anything is replaced, so a failure leaves the
  // target whole.
  BSTR referenceKey = other.orvReferenceKey_ == orvReferenceKey_ ? orvReferenceKey_
                                                                   : CopyKey(other.orvReferenceKey_);
  BSTR modelKey = nullptr;
  try {
    modelKey = other.modelKey_ == modelKey_ ? modelKey_ : CopyKey(other.modelKey_);
  } catch (...) {
    // Only a fresh copy is freed here; a key pointer shared with the target stays with the target.
    if (referenceKey != orvReferenceKey_) SysFreeString(referenceKey);
    throw;
  }
  // Old keys are freed only once both new ones exist.
  if (referenceKey != orvReferenceKey_) SetOrvReferenceKey(referenceKey);
  if (modelKey != modelKey_) SetModelKey(modelKey);
  PartGID = other.PartGID;
  Ids = other.Ids;
  OrvReferenceBaseId = other.OrvReferenceBaseId;
  OrvReferenceBaseType = other.OrvReferenceBaseType;
  OrvReferenceId = other.OrvReferenceId;
  GeomRefType = other.GeomRefType;
  ReferenceValid = other.ReferenceValid;
  PartId = other.PartId;
  Reserved = other.Reserved;
  return *this;
}

OrvReferenceData::~OrvReferenceData() {
  SysFreeString(orvReferenceKey_);
  SysFreeString(modelKey_);
}

void OrvReferenceData::SetOrvReferenceKey(BSTR key) {
  if (key == orvReferenceKey_) return;
  SysFreeString(orvReferenceKey_);
  orvReferenceKey_ = key;
}

void OrvReferenceData::SetModelKey(BSTR key) {
  if (key == modelKey_) return;
  SysFreeString(modelKey_);
  modelKey_ = key;
}

void OrvReferenceData::ToXml(std::u16string& text) const {
  WriteXmlElement(text, u"OrvReferenceData", {});
}

int OrvReferenceData::FromXml(std::u16string& text) {
  // The caller's text is emptied whatever it held.
  text.clear();
  return 0;
}

void OrvReferenceData::WriteXmlElement(std::u16string& text, std::u16string_view name,
                                       std::u16string_view extra) const {
  std::u16string xml(1, u'<');
  xml += name;
  AppendNumber(xml, u"PartGID", PartGID);
  AppendNumber(xml, u"PartId", PartId);
  AppendNumber(xml, u"OrvReferenceBaseId", OrvReferenceBaseId);
  AppendNumber(xml, u"OrvReferenceBaseType", OrvReferenceBaseType);
  AppendNumber(xml, u"OrvReferenceId", OrvReferenceId);
  AppendNumber(xml, u"GeomRefType", GeomRefType);
  // The flag is written as a number. A record with PartGID 3, valid, and no keys gives
  // <OrvReferenceData PartGID="3" PartId="0" ... ReferenceValid="1"/>.
  AppendNumber(xml, u"ReferenceValid", ReferenceValid ? 1 : 0);
  AppendKey(xml, u"OrvReferenceKey", orvReferenceKey_);
  AppendKey(xml, u"ModelKey", modelKey_);
  xml += extra;
  xml += u"/>";
  // The text is replaced, not appended to.
  text = std::move(xml);
}
