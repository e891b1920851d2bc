// The kinds of the frames the reader's process answers the session's with
// (sim/common's ChildChannel carries them): notices as they come, then one
// final frame.
#pragma once

namespace simstep::step_answer {

constexpr char kNotice = 'W';       // a warning for the user at once, before the reader starts
constexpr char kNotRead = 'U';      // an entity the reader could not read whole, before the transfer
constexpr char kDocument = 'D';     // the read document (StepDocumentWire)
constexpr char kRefused = 'E';      // the file can't be read: one line why
constexpr char kOutOfMemory = 'M';  // memory ran out while reading (the child may still end by a fault)

}  // namespace simstep::step_answer
