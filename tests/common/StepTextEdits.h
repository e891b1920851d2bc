// STEP texts that tests break on purpose: a fixture of tests/data read as
// text, a line of it replaced or lines added before one, and assemblies
// generated around a part, as deep as asked, or made to contain themselves.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace step_text {

inline std::string DataText(const char* name) {
  std::ifstream in(std::string(std::getenv("QX_TEST_DATA")) + "/" + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The text with the line that begins with `start` (e.g. "#30 = ") replaced.
inline std::string ReplaceLine(std::string text, const std::string& start, const std::string& line) {
  const std::size_t at = text.find("\n" + start);
  if (at == std::string::npos) throw std::invalid_argument("no line begins with " + start);
  const std::size_t end = text.find('\n', at + 1);
  return text.replace(at + 1, end - at - 1, line);
}

// The text with the entity #`number` (over however many lines) replaced by
// `entity`, its number and the ';' included.
inline std::string ReplaceEntity(std::string text, const std::string& number, const std::string& entity) {
  const std::size_t at = text.find("\n#" + number + " = ");
  if (at == std::string::npos) throw std::invalid_argument("no entity #" + number);
  const std::size_t end = text.find(";\n", at);
  return text.replace(at + 1, end + 1 - (at + 1), entity);
}

// The text with `lines` added before the line that begins with `start`.
inline std::string InsertBefore(std::string text, const std::string& start, const std::string& lines) {
  const std::size_t at = text.find("\n" + start);
  if (at == std::string::npos) throw std::invalid_argument("no line begins with " + start);
  return text.insert(at + 1, lines);
}

inline std::string DigitsAt(const std::string& text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return text.substr(at, end - at);
}

// The number of the entity whose line holds `fragment` first.
inline std::string EntityWith(const std::string& text, const std::string& fragment) {
  const std::size_t at = text.find(fragment);
  if (at == std::string::npos) throw std::invalid_argument("no entity holds " + fragment);
  return DigitsAt(text, text.rfind("\n#", at) + 2);
}

// The last entity an entity's line refers to.
inline std::string LastReferenceOf(const std::string& text, const std::string& entity) {
  const std::size_t line = text.find("\n#" + entity + " = ");
  if (line == std::string::npos) throw std::invalid_argument("no entity #" + entity);
  return DigitsAt(text, text.rfind('#', text.find('\n', line + 1)) + 1);
}

// The product definition (its number) of the product named `name`.
inline std::string DefinitionOf(const std::string& text, const std::string& name) {
  const std::string product = EntityWith(text, "= PRODUCT('" + name + "'");
  const std::string formation = EntityWith(text, "= PRODUCT_DEFINITION_FORMATION('','',#" + product + ")");
  return EntityWith(text, "= PRODUCT_DEFINITION('design','',#" + formation + ",");
}

// The text with the product definition #child used in #parent as well.
inline std::string AddUsage(const std::string& text, const std::string& parent, const std::string& child) {
  const std::size_t end = text.rfind("ENDSEC;");
  return text.substr(0, end) + "#9000000 = NEXT_ASSEMBLY_USAGE_OCCURRENCE('u','','',#" + parent + ",#" + child +
         ",$);\n" + text.substr(end);
}

// A part file (one product, as the fixtures are) inside `levels`
// assemblies A0 (holding the part) to A<levels-1> (the top), each placing
// the one below it once.
inline std::string NestedAssembly(const std::string& part, int levels) {
  std::string definition = EntityWith(part, "= PRODUCT_DEFINITION(");
  std::string representation = LastReferenceOf(part, EntityWith(part, "= SHAPE_DEFINITION_REPRESENTATION("));
  const std::string productContext = EntityWith(part, "= PRODUCT_CONTEXT(");
  const std::string definitionContext = EntityWith(part, "= PRODUCT_DEFINITION_CONTEXT(");
  const std::string geometryContext = LastReferenceOf(part, representation);
  long next = 1000000;
  const auto id = [&] { return std::to_string(next++); };
  std::string added;
  const std::string place = id(), origin = id(), z = id(), x = id();
  added += "#" + place + " = AXIS2_PLACEMENT_3D('',#" + origin + ",#" + z + ",#" + x + ");\n";
  added += "#" + origin + " = CARTESIAN_POINT('',(0.,0.,0.));\n";
  added += "#" + z + " = DIRECTION('',(0.,0.,1.));\n";
  added += "#" + x + " = DIRECTION('',(1.,0.,0.));\n";
  for (int level = 0; level < levels; ++level) {
    const std::string name = "'A" + std::to_string(level) + "'";
    const std::string product = id(), formation = id(), own = id(), shape = id(), owned = id();
    added += "#" + product + " = PRODUCT(" + name + "," + name + ",'',(#" + productContext + "));\n";
    added += "#" + formation + " = PRODUCT_DEFINITION_FORMATION('','',#" + product + ");\n";
    added += "#" + own + " = PRODUCT_DEFINITION('design','',#" + formation + ",#" + definitionContext + ");\n";
    added += "#" + shape + " = PRODUCT_DEFINITION_SHAPE('','',#" + own + ");\n";
    added += "#" + owned + " = SHAPE_REPRESENTATION('',(#" + place + "),#" + geometryContext + ");\n";
    added += "#" + id() + " = SHAPE_DEFINITION_REPRESENTATION(#" + shape + ",#" + owned + ");\n";
    const std::string usage = id(), usageShape = id(), relation = id(), move = id();
    added += "#" + usage + " = NEXT_ASSEMBLY_USAGE_OCCURRENCE('" + std::to_string(level) + "','','',#" + own + ",#" +
             definition + ",$);\n";
    added += "#" + usageShape + " = PRODUCT_DEFINITION_SHAPE('','',#" + usage + ");\n";
    added += "#" + relation + " = (REPRESENTATION_RELATIONSHIP('','',#" + representation + ",#" + owned +
             ") REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION(#" + move + ") SHAPE_REPRESENTATION_RELATIONSHIP());\n";
    added += "#" + move + " = ITEM_DEFINED_TRANSFORMATION('','',#" + place + ",#" + place + ");\n";
    added += "#" + id() + " = CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(#" + relation + ",#" + usageShape + ");\n";
    definition = own;
    representation = owned;
  }
  const std::size_t end = part.rfind("ENDSEC;");
  return part.substr(0, end) + added + part.substr(end);
}

}  // namespace step_text
