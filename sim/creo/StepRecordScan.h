// One pass over a STEP exchange file's text, as its syntax has it: the
// envelope (ISO-10303-21; HEADER ... ENDSEC; DATA; ... ENDSEC;
// END-ISO-10303-21;) with white space and comments around it, and each
// entity instance (#id = TYPE(...); or a complex one #id = (A(...) B(...));)
// with the entities it refers to. It stops at the first thing the reader
// could not take: a syntax error, a file cut short, text after the end, a
// list nested deeper or a token longer on one line than the reader copes
// with. Linear in the text and without recursion.
//
// This header carries no OpenCASCADE type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/creo/StepLexer.h"

namespace sim {

// What the reader takes: lists nested this deep (its record reader recurses
// per level) and tokens (texts, comments, names, numbers) this long on one
// line (its lexer's cost grows with the square of that length: 4 ms for
// one of 1,024 characters, 0.9 s for one of 16,000).
constexpr std::size_t kStepListNestingLimit = 64;
constexpr std::size_t kStepTokenRunLimit = 1024;
// The reader keeps entity numbers as 32-bit integers.
constexpr std::uint64_t kStepLargestEntityNumber = 2147483647;

struct StepEntity {
  std::uint64_t id = 0;
  std::string_view type;  // a complex instance's first record
  std::size_t line = 0;
  std::size_t firstReference = 0;  // into StepRecords::references
};

// A parameter of an entity of a type the caller asked for: an entity name
// or a text given directly in the entity's own parameter list.
struct StepPick {
  std::size_t entity = 0;     // into StepRecords::entities
  std::size_t parameter = 0;  // its place in the list, from 0
  StepLexeme value;
};

struct StepRecords {
  std::string problem;  // the first thing the reader could not take; empty when none
  std::vector<std::string> warnings;
  std::size_t readerStart = 0;  // where the reader's text begins (after a byte-order mark)
  std::vector<StepEntity> entities;  // in file order
  // The entity names each entity refers to: entity e's run from its
  // firstReference to the next entity's.
  std::vector<std::uint64_t> references;
  std::vector<StepPick> picks;

  std::span<const std::uint64_t> ReferencesOf(std::size_t entity) const;
};

// pickTypes: the types whose parameters are kept in picks.
StepRecords ScanStepRecords(std::string_view text, std::span<const std::string_view> pickTypes);

}  // namespace sim
