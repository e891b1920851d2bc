// The platform's XML DOM library: documents of elements with attributes and
// text, built and serialised (Xerces-C underneath). Results are 0 for success
// and non-zero for failure. Set-up and tear-down are counted and may nest; a
// document keeps the library up while it lives, so releasing one after the
// last tear-down is safe.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Orv::XML {

using XMLChar = char16_t;
// A serialised document: UTF-16, zero-terminated, freed with OrvXMLCleanupString.
using OrvXMLString = XMLChar*;

// Base of the library's counted objects.
class OrvXMLObject {
 public:
  void AddRef() { ++refs_; }
  void Release() {
    if (--refs_ == 0) delete this;
  }

 protected:
  OrvXMLObject() = default;
  virtual ~OrvXMLObject() = default;
  OrvXMLObject(const OrvXMLObject&) = delete;
  OrvXMLObject& operator=(const OrvXMLObject&) = delete;

 private:
  std::atomic<long> refs_{0};
};

// Counted pointer to a library object.
template <class T>
class OrvXMLPtr {
 public:
  OrvXMLPtr() = default;
  OrvXMLPtr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  OrvXMLPtr(const OrvXMLPtr& o) : OrvXMLPtr(o.p_) {}
  OrvXMLPtr(OrvXMLPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
  ~OrvXMLPtr() { Reset(); }
  OrvXMLPtr& operator=(OrvXMLPtr o) noexcept {
    std::swap(p_, o.p_);
    return *this;
  }
  void Reset() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

class OrvXMLDOMElementItf : public OrvXMLObject {
 public:
  virtual int setAttribute(const XMLChar* name, const XMLChar* value) = 0;
  // Appends child (made by the same document) and hands out the appended node.
  virtual int appendChild(OrvXMLDOMElementItf* child, OrvXMLPtr<OrvXMLDOMElementItf>& appended) = 0;
  virtual int setTextContent(const XMLChar* text) = 0;

  // Reading, for tests and tools.
  virtual std::u16string getTagName() const = 0;
  virtual std::optional<std::u16string> getAttribute(const XMLChar* name) const = 0;
  // Every attribute (name, value), sorted by name.
  virtual std::vector<std::pair<std::u16string, std::u16string>> getAttributes() const = 0;
  virtual std::u16string getTextContent() const = 0;
  virtual std::vector<OrvXMLPtr<OrvXMLDOMElementItf>> getChildElements() const = 0;
};

class OrvXMLDOMDocumentItf : public OrvXMLObject {
 public:
  // A new empty document (no root element yet).
  static int newInstance(OrvXMLPtr<OrvXMLDOMDocumentItf>& document);
  // A document read from XML text (tests and tools read serialised output back).
  static int parse(std::u16string_view text, OrvXMLPtr<OrvXMLDOMDocumentItf>& document);

  virtual int createRootElement(const XMLChar* name) = 0;
  virtual int getDocumentElement(OrvXMLPtr<OrvXMLDOMElementItf>& root) = 0;
  // An element of this document, not yet placed in the tree.
  virtual int createElement(const XMLChar* name, OrvXMLPtr<OrvXMLDOMElementItf>& element) = 0;
  virtual int serialize(OrvXMLString* text) = 0;
  // Writes the serialised document (UTF-8) to a Windows-shaped path.
  virtual int serializeToFile(const XMLChar* path) = 0;
};

class OrvXMLDOMImplementationItf {
 public:
  static int InitializeDOMImplementation();
  static int TerminateDOMImplementation();
};

void OrvXMLCleanupString(OrvXMLString* text);

}  // namespace Orv::XML

namespace platform {

// Failures on demand, so that callers' failure paths can be tested.
class XmlFailures {
 public:
  // The next `count` creations of an element named name fail (empty: any name).
  static void FailCreateElement(std::u16string_view name, unsigned count = 1);
  static void FailAppendChild(unsigned count = 1);
  static void FailSerialize(unsigned count = 1);
  static void FailNewDocument(unsigned count = 1);
  static void FailInitialize(unsigned count = 1);
  static void Clear();
};

// Set-ups not yet torn down (nested set-ups count each).
int XmlInitCount();

}  // namespace platform
