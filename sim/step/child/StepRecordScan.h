// One pass over a STEP exchange file's text, as its syntax has it: the
// envelope (ISO-10303-21; HEADER; ... ENDSEC; DATA; ... ENDSEC;
// END-ISO-10303-21;) with white space and comments around it, and each
// entity instance (#id = TYPE(...); or a complex one #id = (A(...) B(...));)
// with the entities it refers to. It stops at the first thing the reader
// could not take or would read otherwise: a syntax error, a file cut
// short, text after the end, a section of a later edition, a token the
// reader would cut elsewhere (a text it would end at another quote), a
// list nested deeper or a token longer than the reader copes with, a list
// the reader needs filled left empty. Linear in the text and without
// recursion.
//
// This header carries no OpenCASCADE type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sim/step/child/StepLatin1Texts.h"
#include "sim/step/child/StepLexer.h"

namespace simstep {

// What the reader takes: lists nested this deep (its record reader recurses
// per level) and tokens (texts, comments, names, numbers, runs of zero
// bytes) this long on one line (its lexer's cost grows with the square of
// that length: 4 ms for one of 1,024 characters, 0.9 s for one of 16,000).
constexpr std::size_t kStepListNestingLimit = 64;
constexpr std::size_t kStepTokenRunLimit = 1024;
// The reader's lexer holds a text at once, from its opening quote to the
// ',' or ')' after it, in a buffer of 16 KB that it cannot grow: a longer
// one, over however many lines, fails the whole read without a reason.
constexpr std::size_t kStepTextSpanLimit = 16383;
// How many of the longest lists the scan keeps (StepRecords::longLists).
constexpr std::size_t kStepLongListsKept = 3;
// The reader counts entities, their numbers, their parameters and the
// file's lines in 32-bit signed integers.
constexpr std::uint32_t kStepLargestCount = 2147483647;
constexpr std::uint32_t kStepLargestEntityNumber = kStepLargestCount;

// An entity name's number (#12: 12), when it is one the reader takes.
std::optional<std::uint32_t> StepEntityNumber(std::string_view name);

struct StepEntity {
  std::uint32_t id = 0;
  std::uint32_t line = 0;
  // Its type (a complex instance's first record) in the text.
  std::uint64_t typeOffset : 48 = 0;
  std::uint64_t typeLength : 16 = 0;
};

// A parameter the caller asked for: its place in the parameter list of an
// entity of the type given.
struct StepPickRule {
  std::string_view type;
  std::uint32_t parameter = 0;  // from 0
};

constexpr std::uint32_t kNoReference = 0xFFFFFFFF;

// StepLongList::entity of a list in a record of the header.
constexpr std::uint32_t kStepHeaderRecord = 0xFFFFFFFF;

// A list of an entity or of a record of the header, at any depth of its
// parameters.
struct StepLongList {
  std::uint32_t entity = 0;  // into StepRecords::entities, or kStepHeaderRecord
  std::string_view type;     // the record that holds it (a complex instance has several)
  std::uint32_t line = 0;    // where it opens
  std::size_t length = 0;    // its values (a nested list is one)
};

// The value of a parameter asked for, when it is an entity name or a text.
struct StepPick {
  std::uint32_t entity = 0;  // into StepRecords::entities
  std::uint32_t parameter = 0;
  std::uint32_t reference = kNoReference;  // an entity name: its place in StepRecords::references
  std::uint32_t textLength = 0;            // a text, quotes included
  std::uint64_t textOffset = 0;
};

struct StepRecords {
  std::string problem;  // the first thing the reader could not take; empty when none
  std::vector<std::string> warnings;
  std::size_t readerStart = 0;  // where the reader's text begins (after a byte-order mark)
  std::string_view text;
  // In file order; in blocks, so that the records grow without copies of
  // what they hold (a vector doubling would hold three times the records).
  std::deque<StepEntity> entities;
  // Entity e refers to references[referenceStarts[e]] up to
  // references[referenceStarts[e + 1]]: entity numbers as scanned, the
  // places in entities of the entities they name once resolved
  // (ResolveStepReferences).
  std::vector<std::uint32_t> referenceStarts{0};
  std::vector<std::uint32_t> references;
  std::deque<StepPick> picks;
  // The reader's parser walks a list to its end for each value it adds:
  // the sum of the squares of the lengths of every list it builds (a
  // record's parameters, a list at any depth, a typed value), which its
  // time grows with (it stops at the largest the type holds).
  std::uint64_t listWork = 0;
  // The longest lists, at most kStepLongListsKept of them, in file order;
  // and how many more hold as many values as the scan was asked to count.
  std::vector<StepLongList> longLists;
  std::size_t moreLongLists = 0;
  // The texts in bytes that are not UTF-8, in file order: the reader is
  // handed them read as ISO 8859-1 (StepLatin1Texts.h), and the limits on
  // texts and tokens hold for them so.
  std::vector<StepTextSpan> latin1Texts;

  std::string_view TypeOf(std::size_t entity) const;
  std::string_view TextOf(const StepPick& pick) const;
  std::span<const std::uint32_t> ReferencesOf(std::size_t entity) const;
};

// picks: the parameters kept in StepRecords::picks; longList: the length
// from which a list is counted in StepRecords::moreLongLists.
StepRecords ScanStepRecords(std::string_view text, std::span<const StepPickRule> picks, std::size_t longList);

}  // namespace simstep
