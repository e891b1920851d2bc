// Every value of a STEP file's entities, found by their place in the text,
// so that a test can change one at a time: each parameter of each record
// (the records of a complex instance each have their own), and each value
// of a parameter that is a list.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sim/step/child/StepLexer.h"

namespace step_text {

struct StepValuePlace {
  std::string entity;  // "#42 ADVANCED_FACE": its number and the record's type
  std::size_t parameter = 0;  // from 1
  std::size_t element = 0;    // of a list, from 1; 0: the whole parameter
  std::size_t begin = 0, end = 0;  // in the text
  std::size_t listBegin = 0;       // of the record's parameter list: its '('

  std::string What() const {
    return entity + " parameter " + std::to_string(parameter) +
           (element ? " value " + std::to_string(element) : std::string());
  }
};

// The places of the DATA section's values, in file order.
inline std::vector<StepValuePlace> StepValuePlaces(std::string_view text) {
  std::vector<StepValuePlace> places;
  const std::size_t data = text.find("\nDATA;");
  if (data == std::string_view::npos) return places;
  simstep::StepLexer lexer(text, data + 6);
  std::string number, type;
  int depth = 0;
  int recordDepth = 0;  // the depth of a record's parameter list; 0 outside one
  std::size_t parameter = 0, element = 0, listBegin = 0;
  std::size_t valueBegin = 0;
  bool inValue = false, inElement = false;
  std::size_t elementBegin = 0;
  const auto endValue = [&](std::size_t at) {
    if (inValue) places.push_back({"#" + number + " " + type, parameter, 0, valueBegin, at, listBegin});
    inValue = false;
  };
  const auto endElement = [&](std::size_t at) {
    if (inElement) places.push_back({"#" + number + " " + type, parameter, element, elementBegin, at, listBegin});
    inElement = false;
  };
  std::string_view pendingKeyword;
  for (simstep::StepLexeme token = lexer.Next(); token.kind != simstep::StepToken::kEnd; token = lexer.Next()) {
    if (token.kind == simstep::StepToken::kKeyword && token.text == "ENDSEC" && depth == 0) break;
    if (token.kind == simstep::StepToken::kEntityName && depth == 0) {
      number = std::string(token.text.substr(1));
      continue;
    }
    if (token.kind == simstep::StepToken::kComment) continue;
    const bool insideRecord = recordDepth > 0 && depth >= recordDepth;
    if (token.kind == simstep::StepToken::kOpen) {
      if (recordDepth == 0 && !pendingKeyword.empty()) {
        type = std::string(pendingKeyword);
        recordDepth = depth + 1;
        parameter = 1;
        listBegin = token.offset;
        valueBegin = token.offset + 1;
        inValue = false;
      } else if (insideRecord && depth == recordDepth) {
        if (!inValue) valueBegin = token.offset, inValue = true;
        element = 1;
      } else if (insideRecord && depth == recordDepth + 1 && !inElement) {
        elementBegin = token.offset, inElement = true;
      }
      pendingKeyword = {};
      ++depth;
      continue;
    }
    if (token.kind == simstep::StepToken::kClose) {
      --depth;
      if (recordDepth > 0 && depth == recordDepth - 1) {
        endValue(token.offset);
        recordDepth = 0;
      } else if (recordDepth > 0 && depth == recordDepth) {
        endElement(token.offset);
      }
      continue;
    }
    if (token.kind == simstep::StepToken::kComma && recordDepth > 0) {
      if (depth == recordDepth) {
        endValue(token.offset);
        ++parameter;
      } else if (depth == recordDepth + 1) {
        endElement(token.offset);
        ++element;
      }
      continue;
    }
    if (token.kind == simstep::StepToken::kSemicolon && depth == 0) {
      pendingKeyword = {};
      continue;
    }
    if (recordDepth == 0) {
      if (token.kind == simstep::StepToken::kKeyword) pendingKeyword = token.text;
      continue;
    }
    if (depth == recordDepth && !inValue) valueBegin = token.offset, inValue = true;
    if (depth == recordDepth + 1 && !inElement) elementBegin = token.offset, inElement = true;
  }
  // A value's end is where its last token ends, not where the next begins.
  for (StepValuePlace& place : places) {
    while (place.end > place.begin && (text[place.end - 1] == ' ' || text[place.end - 1] == '\n')) --place.end;
  }
  return places;
}

// The text with the value at the place replaced.
inline std::string ReplaceValue(const std::string& text, const StepValuePlace& place, const std::string& value) {
  return text.substr(0, place.begin) + value + text.substr(place.end);
}

// The text with the record's parameter at the place left out, with its comma.
inline std::string DropParameter(const std::string& text, const StepValuePlace& place) {
  std::size_t begin = place.begin, end = place.end;
  if (text[end] == ',') {
    ++end;
  } else {
    while (begin > place.listBegin + 1 && text[begin - 1] != ',') --begin;
    if (begin > place.listBegin + 1) --begin;
  }
  return text.substr(0, begin) + text.substr(end);
}

}  // namespace step_text
