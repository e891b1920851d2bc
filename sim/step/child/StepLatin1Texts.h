// Texts of a STEP file in bytes that are not UTF-8 (internal to sim/step).
// The format writes texts in ASCII with escapes, but older exporters write
// a name's accented letters as raw bytes of ISO 8859-1, the alphabet of
// the format's own \S\ escape. OpenCASCADE's reader decodes every text as
// UTF-8, without a check: each such byte swallows the bytes after it
// ('HOL\xE9LOW' reads as "HOL苏W"), and its one code page setting holds for
// the whole file. So the check finds each text that is not UTF-8, and the
// reader is handed it with those bytes as ISO 8859-1 in UTF-8; a text that
// is UTF-8, and the escapes of any text, reach it as they are.
//
// This header carries no OpenCASCADE type.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace simstep {

// Where a text lies in the file, its quotes included: one the reader can
// hold at all (kStepTextSpanLimit, StepRecordScan.h), so that a file of short texts is held
// in at most twice its size.
struct StepTextSpan {
  std::uint64_t offset : 48 = 0;
  std::uint64_t length : 16 = 0;
};

// The file's text as the reader is handed it: the texts at `latin1` (in
// file order, none overlapping) with each byte from 0x80 read as ISO
// 8859-1 and written in UTF-8 (two bytes); the text itself when there is none.
std::string StepTextWithLatin1AsUtf8(std::string text, std::span<const StepTextSpan> latin1);

}  // namespace simstep
