// Reads a material document back through the XML library and renders its
// element tree one element per line, so tests compare it with the tree the
// document must have.
#pragma once

#include <string>
#include <vector>

// "  " per level, the tag, each attribute (by name) as name=value, and for an
// element without child elements ": " and its text when it has one. Empty
// when the text does not parse.
std::vector<std::string> DocumentTree(const std::u16string& text);
// The lines of the tree below the first element of that tag, without it.
std::vector<std::string> Section(const std::vector<std::string>& tree, const std::string& line);
