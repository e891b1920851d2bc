/*
 * Parses a document's text with the XML library and renders every element as one indented line,
 * depth first from the root, so tests can compare whole trees as vectors of strings. Section then
 * cuts out the lines nested under one rendered line.
 */
#include "MaterialDocument.h"

#include <algorithm>

#include "platform/OrvXML.h"
#include "platform/TextConversion.h"

using namespace Orv::XML;

namespace {

void Render(const OrvXMLPtr<OrvXMLDOMElementItf>& element, int depth, std::vector<std::string>& lines) {
  std::string line(2 * depth, ' ');
  line += platform::ToUtf8(element->getTagName());
  for (const auto& [name, value] : element->getAttributes())
    line.append(" ").append(platform::ToUtf8(name)).append("=").append(platform::ToUtf8(value));
  const auto children = element->getChildElements();
  // Text is shown only for elements without child elements, so text beside child elements never
  // appears.
  if (children.empty() && !element->getTextContent().empty())
    line.append(": ").append(platform::ToUtf8(element->getTextContent()));
  lines.push_back(line);
  for (const auto& child : children) Render(child, depth + 1, lines);
}

}  // namespace

std::vector<std::string> DocumentTree(const std::u16string& text) {
  OrvXMLPtr<OrvXMLDOMDocumentItf> document;
  OrvXMLPtr<OrvXMLDOMElementItf> root;
  // A parse failure or a missing root element gives an empty tree.
  if (OrvXMLDOMDocumentItf::parse(text, document) != 0 || document->getDocumentElement(root) != 0) return {};
  std::vector<std::string> lines;
  Render(root, 0, lines);
  return lines;
}

std::vector<std::string> Section(const std::vector<std::string>& tree, const std::string& line) {
  const auto start = std::find_if(tree.begin(), tree.end(), [&](const std::string& l) {
    return l.substr(l.find_first_not_of(' ')) == line;
  });
  if (start == tree.end()) return {};
  const std::size_t indent = start->find_first_not_of(' ');
  // The section ends at the first line indented no deeper than the matched one, or at the end of
  // the tree.
  auto end = std::find_if(start + 1, tree.end(), [&](const std::string& l) { return l.find_first_not_of(' ') <= indent; });
  return {start + 1, end};
}
