#include "platform/OrvXML.h"

namespace Orv::XML {
int OrvXMLDOMDocumentItf::newInstance(OrvXMLPtr<OrvXMLDOMDocumentItf>&) { return 1; }
int OrvXMLDOMDocumentItf::parse(std::u16string_view, OrvXMLPtr<OrvXMLDOMDocumentItf>&) { return 1; }
int OrvXMLDOMImplementationItf::InitializeDOMImplementation() { return 1; }
int OrvXMLDOMImplementationItf::TerminateDOMImplementation() { return 1; }
void OrvXMLCleanupString(OrvXMLString* text) {
  if (text) *text = nullptr;
}
}  // namespace Orv::XML

namespace platform {
void XmlFailures::FailCreateElement(std::u16string_view, unsigned) {}
void XmlFailures::FailAppendChild(unsigned) {}
void XmlFailures::FailSerialize(unsigned) {}
void XmlFailures::FailNewDocument(unsigned) {}
void XmlFailures::FailInitialize(unsigned) {}
void XmlFailures::Clear() {}
int XmlInitCount() { return 0; }
}  // namespace platform
