/*
 * Tests the DOM wrapper in Orv::XML: building a document, serialising it to text and to a file,
 * parsing it back, and failures forced through platform::XmlFailures. The fixture's TearDown
 * clears pending forced failures and expects the initialisation count to be back at 0, so each
 * test must balance InitializeDOMImplementation with TerminateDOMImplementation. Add creates an
 * element and returns the appended node. Serialize copies the text out and frees it with
 * OrvXMLCleanupString, which sets the pointer to null.
 */
#include "platform/OrvXML.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/Files.h"
#include "platform/TaskMemory.h"

namespace {

using namespace Orv::XML;

class Xml : public ::testing::Test {
 protected:
  void TearDown() override {
    platform::XmlFailures::Clear();
    EXPECT_EQ(platform::XmlInitCount(), 0);
  }
};

OrvXMLPtr<OrvXMLDOMElementItf> Add(OrvXMLDOMDocumentItf* doc, OrvXMLDOMElementItf* parent, const char16_t* name) {
  OrvXMLPtr<OrvXMLDOMElementItf> e, appended;
  // A result of 0 means success for these calls.
  EXPECT_EQ(doc->createElement(name, e), 0);
  EXPECT_EQ(parent->appendChild(e.Get(), appended), 0);
  return appended;
}

std::u16string Serialize(OrvXMLDOMDocumentItf* doc) {
  OrvXMLString text = nullptr;
  EXPECT_EQ(doc->serialize(&text), 0);
  // A null result is turned into empty text before the copy.
  std::u16string out = text ? text : u"";
  OrvXMLCleanupString(&text);
  EXPECT_EQ(text, nullptr);
  return out;
}

TEST_F(Xml, BuildsSerialisesAndReadsBackElementsAttributesAndText) {
  platform::TaskMemoryScope scope;
  std::u16string text;
  {
    ASSERT_EQ(OrvXMLDOMImplementationItf::InitializeDOMImplementation(), 0);
    OrvXMLPtr<OrvXMLDOMDocumentItf> doc;
    ASSERT_EQ(OrvXMLDOMDocumentItf::newInstance(doc), 0);
    ASSERT_EQ(doc->createRootElement(u"MatLedger"), 0);
    EXPECT_NE(doc->createRootElement(u"Second"), 0);  // one root only
    OrvXMLPtr<OrvXMLDOMElementItf> root;
    ASSERT_EQ(doc->getDocumentElement(root), 0);
    EXPECT_EQ(root->setAttribute(u"version", u"18.2"), 0);
    Add(doc.Get(), root.Get(), u"Notes");
    auto data = Add(doc.Get(), root.Get(), u"Data");
    data->setAttribute(u"format", u"float");
    data->setAttribute(u"parameter", u"YoungsModulus");
    EXPECT_EQ(data->setTextContent(u"7.88860905221012e-31"), 0);
    auto name = Add(doc.Get(), root.Get(), u"Name");
    // The characters that markup reserves must be escaped on serialising and restored on parsing,
    // as the read-back below checks.
    name->setTextContent(u"St\u00e4hl <&> \"37\"");
    text = Serialize(doc.Get());
    // Termination comes before parsing, so the rest of the test runs with no initialisation
    // active.
    EXPECT_EQ(OrvXMLDOMImplementationItf::TerminateDOMImplementation(), 0);
  }
  EXPECT_NE(text.find(u"<MatLedger"), std::u16string::npos);

  OrvXMLPtr<OrvXMLDOMDocumentItf> back;
  ASSERT_EQ(OrvXMLDOMDocumentItf::parse(text, back), 0);
  OrvXMLPtr<OrvXMLDOMElementItf> root;
  ASSERT_EQ(back->getDocumentElement(root), 0);
  EXPECT_EQ(root->getTagName(), u"MatLedger");
  EXPECT_EQ(root->getAttribute(u"version"), u"18.2");
  // An absent attribute gives nullopt, which is distinct from an empty value.
  EXPECT_EQ(root->getAttribute(u"missing"), std::nullopt);
  const auto children = root->getChildElements();
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(children[0]->getTagName(), u"Notes");
  EXPECT_TRUE(children[0]->getChildElements().empty());
  // Attributes come back in the order they were set.
  EXPECT_EQ(children[1]->getAttributes(),
            (std::vector<std::pair<std::u16string, std::u16string>>{{u"format", u"float"},
                                                                     {u"parameter", u"YoungsModulus"}}));
  EXPECT_EQ(children[1]->getTextContent(), u"7.88860905221012e-31");
  EXPECT_EQ(children[2]->getTextContent(), u"St\u00e4hl <&> \"37\"");
  // Both are released before the count because the element also holds the document.
  back.Reset();
  root.Reset();
  EXPECT_EQ(scope.LiveBlocks(), 0u);
}

TEST_F(Xml, ADocumentOutlivesTheLastTearDown) {
  // Set-ups nest; a document released after the last tear-down is still safe.
  ASSERT_EQ(OrvXMLDOMImplementationItf::InitializeDOMImplementation(), 0);
  ASSERT_EQ(OrvXMLDOMImplementationItf::InitializeDOMImplementation(), 0);
  // Nested initialisations are counted. Each terminate lowers the count, and a third, unbalanced
  // one fails, which leaves 0 for TearDown.
  EXPECT_EQ(platform::XmlInitCount(), 2);
  OrvXMLPtr<OrvXMLDOMDocumentItf> doc;
  ASSERT_EQ(OrvXMLDOMDocumentItf::newInstance(doc), 0);
  doc->createRootElement(u"R");
  OrvXMLPtr<OrvXMLDOMElementItf> root;
  doc->getDocumentElement(root);
  EXPECT_EQ(OrvXMLDOMImplementationItf::TerminateDOMImplementation(), 0);
  EXPECT_EQ(OrvXMLDOMImplementationItf::TerminateDOMImplementation(), 0);
  EXPECT_NE(OrvXMLDOMImplementationItf::TerminateDOMImplementation(), 0);  // unbalanced
  doc.Reset();  // the element still holds the document
  EXPECT_EQ(root->setAttribute(u"a", u"b"), 0);
  root.Reset();
}

TEST_F(Xml, FailuresOnDemand) {
  OrvXMLPtr<OrvXMLDOMDocumentItf> doc;
  // Each forced failure hits only the next matching call, so the retry right after it succeeds.
  platform::XmlFailures::FailNewDocument();
  EXPECT_NE(OrvXMLDOMDocumentItf::newInstance(doc), 0);
  ASSERT_EQ(OrvXMLDOMDocumentItf::newInstance(doc), 0);
  doc->createRootElement(u"Root");
  OrvXMLPtr<OrvXMLDOMElementItf> root, e, appended;
  doc->getDocumentElement(root);

  // Only createElement with this name fails, and the failed call leaves e empty.
  platform::XmlFailures::FailCreateElement(u"Metadata");
  EXPECT_EQ(doc->createElement(u"Notes", e), 0);  // another name passes
  EXPECT_NE(doc->createElement(u"Metadata", e), 0);
  EXPECT_FALSE(e);
  EXPECT_EQ(doc->createElement(u"Metadata", e), 0);

  platform::XmlFailures::FailAppendChild();
  EXPECT_NE(root->appendChild(e.Get(), appended), 0);
  EXPECT_EQ(root->appendChild(e.Get(), appended), 0);

  platform::XmlFailures::FailSerialize();
  // The pointer is seeded with a non-null value so the check shows that a failed serialise sets it
  // to null.
  OrvXMLString text = reinterpret_cast<OrvXMLString>(1);
  EXPECT_NE(doc->serialize(&text), 0);
  EXPECT_EQ(text, nullptr);

  // A failed initialisation does not raise the count that TearDown checks.
  platform::XmlFailures::FailInitialize();
  EXPECT_NE(OrvXMLDOMImplementationItf::InitializeDOMImplementation(), 0);

  // Invalid names and foreign elements are refused, not thrown.
  EXPECT_NE(doc->createElement(u"1 bad name", e), 0);
  OrvXMLPtr<OrvXMLDOMDocumentItf> other;
  ASSERT_EQ(OrvXMLDOMDocumentItf::newInstance(other), 0);
  OrvXMLPtr<OrvXMLDOMElementItf> foreign;
  other->createElement(u"F", foreign);
  // An element made by another document cannot be appended here.
  EXPECT_NE(root->appendChild(foreign.Get(), appended), 0);
  EXPECT_NE(OrvXMLDOMDocumentItf::parse(u"<unclosed>", other), 0);
}

TEST_F(Xml, SerialisesToAFileAsUtf8) {
  // TempFolder makes its folder the drive root, so the C:\out path maps to folder/C/out, which is
  // created first.
  TempFolder folder;
  std::filesystem::create_directories(folder.Path() / "C" / "out");
  OrvXMLPtr<OrvXMLDOMDocumentItf> doc;
  ASSERT_EQ(OrvXMLDOMDocumentItf::newInstance(doc), 0);
  doc->createRootElement(u"Material");
  OrvXMLPtr<OrvXMLDOMElementItf> root;
  doc->getDocumentElement(root);
  root->setTextContent(u"\u00e9");
  ASSERT_EQ(doc->serializeToFile(u"C:\\out\\m.xml"), 0);
  const auto content = platform::ReadTextFile(u"C:\\out\\m.xml");
  ASSERT_TRUE(content);
  // The file declares UTF-8, and the text content is stored as UTF-8 bytes.
  EXPECT_NE(content->find("UTF-8"), std::string::npos);
  EXPECT_NE(content->find("<Material>\xC3\xA9</Material>"), std::string::npos);
}

}  // namespace
