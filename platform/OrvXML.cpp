/*
 * Wraps the Xerces-C DOM behind the OrvXML document and element interfaces, and lets tests make
 * chosen calls fail. Each XmlDocument holds one Xerces initialization, taken by newInstance or
 * parse and given back in its destructor. InitializeDOMImplementation and
 * TerminateDOMImplementation each take or return one more, counted in initCount. XmlElement
 * wrappers are made on demand over nodes of one document and keep that document alive. Planned
 * failures live in one mutex-guarded XmlState; XmlFailures sets them, and each is used up by one
 * call of its kind.
 */
#include "platform/OrvXML.h"

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/LocalFileFormatTarget.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLUni.hpp>

#include <algorithm>
#include <mutex>

#include "platform/PathMapping.h"
#include "platform/TaskMemory.h"

namespace xc = xercesc;

namespace {

// Failures asked for by tests, and the count of set-ups.
struct XmlState {
  std::mutex mutex;
  int initCount = 0;
  // Each counter is the number of upcoming calls of that kind that will fail; zero means none.
  unsigned failInit = 0, failNewDocument = 0, failSerialize = 0, failAppend = 0, failCreate = 0;
  // Limits create failures to this exact, case-sensitive name; empty means any name.
  std::u16string failCreateName;
};

XmlState& State() {
  // Allocated and never freed, so it stays usable during exit.
  static auto* s = new XmlState;
  return *s;
}

// Takes one planned failure of a kind; true when this call is to fail.
bool TakeFailure(unsigned XmlState::*counter) {
  // A member pointer selects the counter, so one helper serves every kind.
  XmlState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.*counter == 0) return false;
  --(s.*counter);
  return true;
}

// When failCreateName is set, a call with a different name neither fails nor uses up a planned
// failure.
bool TakeCreateFailure(std::u16string_view name) {
  XmlState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.failCreate == 0 || (!s.failCreateName.empty() && s.failCreateName != name)) return false;
  --s.failCreate;
  return true;
}

// Xerces counts its own set-ups; every user of the DOM holds one.
bool AcquireXerces() {
  // A throw from Initialize becomes a false result.
  try {
    xc::XMLPlatformUtils::Initialize();
    return true;
  } catch (...) {
    return false;
  }
}
void ReleaseXerces() { xc::XMLPlatformUtils::Terminate(); }

// Notes whether the parser met an error, and stops it at the first.
class ParseErrors : public xc::DOMErrorHandler {
 public:
  // Only non-warning severities set failed.
  bool handleError(const xc::DOMError& error) override {
    if (error.getSeverity() != xc::DOMError::DOM_SEVERITY_WARNING) failed = true;
    return false;
  }
  bool failed = false;
};

// Both casts to DOMImplementationLS below rely on this lookup returning the load-and-save
// implementation.
xc::DOMImplementation* Implementation() {
  static const XMLCh ls[] = u"LS";
  return xc::DOMImplementationRegistry::getDOMImplementation(ls);
}

}  // namespace

namespace Orv::XML {
namespace {

class XmlDocument;

class XmlElement : public OrvXMLDOMElementItf {
 public:
  XmlElement(XmlDocument* document, xc::DOMElement* element);

  // Returns 0 on success and 1 on a null argument or a Xerces exception, the convention of every
  // method here.
  int setAttribute(const XMLChar* name, const XMLChar* value) override {
    if (!name || !value) return 1;
    try {
      element_->setAttribute(name, value);
      return 0;
    } catch (...) {
      return 1;
    }
  }
  int appendChild(OrvXMLDOMElementItf* child, OrvXMLPtr<OrvXMLDOMElementItf>& appended) override;
  int setTextContent(const XMLChar* text) override {
    try {
      element_->setTextContent(text ? text : u"");
      return 0;
    } catch (...) {
      return 1;
    }
  }
  std::u16string getTagName() const override { return element_->getTagName(); }
  std::optional<std::u16string> getAttribute(const XMLChar* name) const override {
    if (!name || !element_->hasAttribute(name)) return std::nullopt;
    return std::u16string(element_->getAttribute(name));
  }
  // Sorted by name and then value, so the order does not depend on Xerces's map.
  std::vector<std::pair<std::u16string, std::u16string>> getAttributes() const override {
    std::vector<std::pair<std::u16string, std::u16string>> out;
    const xc::DOMNamedNodeMap* map = element_->getAttributes();
    for (XMLSize_t i = 0; map && i < map->getLength(); ++i)
      out.emplace_back(map->item(i)->getNodeName(), map->item(i)->getNodeValue());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::u16string getTextContent() const override {
    const XMLCh* t = element_->getTextContent();
    return t ? std::u16string(t) : std::u16string();
  }
  std::vector<OrvXMLPtr<OrvXMLDOMElementItf>> getChildElements() const override;

  xc::DOMElement* Node() const { return element_; }
  XmlDocument* Document() const { return document_.Get(); }

 private:
  OrvXMLPtr<XmlDocument> document_;  // the nodes live as long as their document
  xc::DOMElement* element_;
};

class XmlDocument : public OrvXMLDOMDocumentItf {
 public:
  // Takes over doc; the caller has acquired Xerces for it.
  explicit XmlDocument(xc::DOMDocument* doc) : doc_(doc) {}
  // Releases the tree first and the initialization second, so Xerces is still set up while the
  // tree is freed.
  ~XmlDocument() override {
    doc_->release();
    ReleaseXerces();
  }

  // Fails when a root already exists. A planned create failure is taken before any Xerces call.
  int createRootElement(const XMLChar* name) override {
    if (!name || doc_->getDocumentElement() || TakeCreateFailure(name)) return 1;
    try {
      doc_->appendChild(doc_->createElement(name));
      return 0;
    } catch (...) {
      return 1;
    }
  }
  // Each call makes a new wrapper, so two wrappers for the same node are separate objects.
  int getDocumentElement(OrvXMLPtr<OrvXMLDOMElementItf>& root) override {
    root.Reset();
    xc::DOMElement* e = doc_->getDocumentElement();
    if (!e) return 1;
    root = new XmlElement(this, e);
    return 0;
  }
  // The new element is not attached; it joins the tree through appendChild.
  int createElement(const XMLChar* name, OrvXMLPtr<OrvXMLDOMElementItf>& element) override {
    element.Reset();
    if (!name || TakeCreateFailure(name)) return 1;
    try {
      element = new XmlElement(this, doc_->createElement(name));
      return 0;
    } catch (...) {
      return 1;
    }
  }
  // Copies Xerces's output into task memory for the caller to free with OrvXMLCleanupString; the
  // Xerces string is released either way. If the copy cannot be allocated, text stays null and 1
  // is returned.
  int serialize(OrvXMLString* text) override {
    if (!text) return 1;
    *text = nullptr;
    if (TakeFailure(&XmlState::failSerialize)) return 1;
    try {
      xc::DOMLSSerializer* writer = static_cast<xc::DOMImplementationLS*>(Implementation())->createLSSerializer();
      Configure(writer);
      XMLCh* out = writer->writeToString(doc_);
      writer->release();
      if (!out) return 1;
      const std::size_t n = std::char_traits<char16_t>::length(out);
      auto* copy = static_cast<OrvXMLString>(platform::TaskMemory::Allocate((n + 1) * sizeof(XMLChar)));
      if (copy) std::char_traits<char16_t>::copy(copy, out, n + 1);
      xc::XMLString::release(&out);
      *text = copy;
      return copy ? 0 : 1;
    } catch (...) {
      return 1;
    }
  }
  // Shares failSerialize with serialize, so one planned failure is taken by whichever runs first.
  // The Windows-style path is mapped to a POSIX path and written as UTF-8.
  int serializeToFile(const XMLChar* path) override {
    if (!path || TakeFailure(&XmlState::failSerialize)) return 1;
    try {
      auto* impl = static_cast<xc::DOMImplementationLS*>(Implementation());
      xc::DOMLSSerializer* writer = impl->createLSSerializer();
      Configure(writer);
      xc::DOMLSOutput* output = impl->createLSOutput();
      const std::string posix = platform::ToPosixPath(std::u16string_view(path));
      xc::LocalFileFormatTarget target(posix.c_str());
      output->setByteStream(&target);
      output->setEncoding(u"UTF-8");
      const bool ok = writer->write(doc_, output);
      output->release();
      writer->release();
      return ok ? 0 : 1;
    } catch (...) {
      return 1;
    }
  }

  xc::DOMDocument* Doc() const { return doc_; }

 private:
  // Pretty printing is set only if the serializer accepts it; otherwise the output stays
  // unformatted.
  static void Configure(xc::DOMLSSerializer* writer) {
    xc::DOMConfiguration* config = writer->getDomConfig();
    if (config->canSetParameter(xc::XMLUni::fgDOMWRTFormatPrettyPrint, true))
      config->setParameter(xc::XMLUni::fgDOMWRTFormatPrettyPrint, true);
  }

  xc::DOMDocument* doc_;
};

XmlElement::XmlElement(XmlDocument* document, xc::DOMElement* element) : document_(document), element_(element) {}

// Accepts only a child wrapper from this same document, compared by document pointer. The planned
// failure is taken only after those checks pass, and the result is a new wrapper over the node
// Xerces returns.
int XmlElement::appendChild(OrvXMLDOMElementItf* child, OrvXMLPtr<OrvXMLDOMElementItf>& appended) {
  appended.Reset();
  auto* c = dynamic_cast<XmlElement*>(child);
  if (!c || c->Document() != Document() || TakeFailure(&XmlState::failAppend)) return 1;
  try {
    auto* node = dynamic_cast<xc::DOMElement*>(element_->appendChild(c->Node()));
    if (!node) return 1;
    appended = new XmlElement(Document(), node);
    return 0;
  } catch (...) {
    return 1;
  }
}

// Lists only element children, skipping text and comments, in document order; each entry is a new
// wrapper.
std::vector<OrvXMLPtr<OrvXMLDOMElementItf>> XmlElement::getChildElements() const {
  std::vector<OrvXMLPtr<OrvXMLDOMElementItf>> out;
  for (xc::DOMElement* e = element_->getFirstElementChild(); e; e = e->getNextElementSibling())
    out.emplace_back(new XmlElement(Document(), e));
  return out;
}

}  // namespace

// On success the new document owns the initialization taken here; if creation throws, that
// initialization is given back at once.
int OrvXMLDOMDocumentItf::newInstance(OrvXMLPtr<OrvXMLDOMDocumentItf>& document) {
  document.Reset();
  if (TakeFailure(&XmlState::failNewDocument) || !AcquireXerces()) return 1;
  try {
    xc::DOMDocument* doc = Implementation()->createDocument();
    document = new XmlDocument(doc);
    return 0;
  } catch (...) {
    ReleaseXerces();
    return 1;
  }
}

// Parses an in-memory copy of text. A document reported with errors is released and treated as a
// failure. Every failure path gives back the initialization, while success hands it to the
// XmlDocument.
int OrvXMLDOMDocumentItf::parse(std::u16string_view text, OrvXMLPtr<OrvXMLDOMDocumentItf>& document) {
  document.Reset();
  if (!AcquireXerces()) return 1;
  xc::DOMLSParser* parser = nullptr;
  xc::DOMLSInput* input = nullptr;
  try {
    auto* impl = static_cast<xc::DOMImplementationLS*>(Implementation());
    parser = impl->createLSParser(xc::DOMImplementationLS::MODE_SYNCHRONOUS, nullptr);
    xc::DOMConfiguration* config = parser->getDomConfig();
    // Our own output is read back; nothing outside the text is fetched.
    config->setParameter(xc::XMLUni::fgXercesUserAdoptsDOMDocument, true);
    config->setParameter(xc::XMLUni::fgXercesLoadExternalDTD, false);
    config->setParameter(xc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    config->setParameter(xc::XMLUni::fgDOMElementContentWhitespace, false);
    ParseErrors errors;
    config->setParameter(xc::XMLUni::fgDOMErrorHandler, &errors);
    const std::u16string data(text);
    input = impl->createLSInput();
    input->setStringData(data.c_str());
    // The user adopts the document, so releasing the parser next leaves doc alive for XmlDocument
    // to release.
    xc::DOMDocument* doc = parser->parse(input);
    input->release();
    parser->release();
    if (doc && errors.failed) {
      doc->release();
      doc = nullptr;
    }
    if (!doc) {
      ReleaseXerces();
      return 1;
    }
    document = new XmlDocument(doc);
    return 0;
  } catch (...) {
    if (input) input->release();
    if (parser) parser->release();
    ReleaseXerces();
    return 1;
  }
}

// Each success adds one Xerces initialization and one count. A planned failure is taken before
// Xerces is touched.
int OrvXMLDOMImplementationItf::InitializeDOMImplementation() {
  if (TakeFailure(&XmlState::failInit) || !AcquireXerces()) return 1;
  XmlState& s = State();
  std::lock_guard lock(s.mutex);
  ++s.initCount;
  return 0;
}

// Refuses to go below zero, so extra terminations cannot give back initializations held by live
// documents.
int OrvXMLDOMImplementationItf::TerminateDOMImplementation() {
  XmlState& s = State();
  {
    std::lock_guard lock(s.mutex);
    if (s.initCount == 0) return 1;
    --s.initCount;
  }
  ReleaseXerces();
  return 0;
}

// Frees text made by serialize and nulls the caller's pointer.
void OrvXMLCleanupString(OrvXMLString* text) {
  if (!text) return;
  platform::TaskMemory::Free(*text);
  *text = nullptr;
}

}  // namespace Orv::XML

namespace platform {

// Sets the count rather than adding to it; an empty name lets any name match.
void XmlFailures::FailCreateElement(std::u16string_view name, unsigned count) {
  XmlState& s = State();
  std::lock_guard lock(s.mutex);
  s.failCreate = count;
  s.failCreateName = std::u16string(name);
}
void XmlFailures::FailAppendChild(unsigned count) {
  XmlState& s = State();
  std::lock_guard lock(s.mutex);
  s.failAppend = count;
}
void XmlFailures::FailSerialize(unsigned count) {
  XmlState& s = State();
  std::lock_guard lock(s.mutex);
  s.failSerialize = count;
}
void XmlFailures::FailNewDocument(unsigned count) {
  XmlState& s = State();
  std::lock_guard lock(s.mutex);
  s.failNewDocument = count;
}
void XmlFailures::FailInitialize(unsigned count) {
  XmlState& s = State();
  std::lock_guard lock(s.mutex);
  s.failInit = count;
}
// Zeroes every planned failure but keeps initCount.
void XmlFailures::Clear() {
  XmlState& s = State();
  std::lock_guard lock(s.mutex);
  s.failInit = s.failNewDocument = s.failSerialize = s.failAppend = s.failCreate = 0;
  s.failCreateName.clear();
}

// Counts only initializations taken through InitializeDOMImplementation, not those held by
// documents.
int XmlInitCount() {
  XmlState& s = State();
  std::lock_guard lock(s.mutex);
  return s.initCount;
}

}  // namespace platform
