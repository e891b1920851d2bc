// Interfaces the recording host's own objects offer one another, so that an
// object handed back to the host (a part, an entity, a matrix, a list used
// as a value) is recognised and read without guessing at its type.
#pragma once

#include <optional>
#include <vector>

#include "platform/Unknown.h"
#include "sim/host/Records.h"

// Declared at global scope, where QX_DECLARE_IID binds identities.

// An object that stands for a record: its id in its table.
struct ISimRecorded : IUnknown {
  virtual int RecordId() = 0;

 protected:
  ~ISimRecorded() = default;
};

// An object that is a value (a double list, a BSTR collection).
struct ISimRecordedValue : IUnknown {
  virtual void Describe(simhost::Value& value) = 0;

 protected:
  ~ISimRecordedValue() = default;
};

// A matrix: its elements row-major by (first, second) index; empty where
// SetElement was never called.
struct ISimRecordedMatrix : IUnknown {
  virtual std::vector<std::optional<double>> Elements() = 0;

 protected:
  ~ISimRecordedMatrix() = default;
};

QX_DECLARE_IID(ISimRecorded, 0xCC25E1EB, 0xE48C, 0x46DF, 0x81, 0xB8, 0x35, 0x58, 0x2F, 0x07, 0x88, 0xB0);
QX_DECLARE_IID(ISimRecordedValue, 0x6AF97D0E, 0x3E12, 0x492E, 0x83, 0x2F, 0xF0, 0x8E, 0xC1, 0x5E, 0xC2, 0x37);
QX_DECLARE_IID(ISimRecordedMatrix, 0xCBFD06BA, 0x87C4, 0x43F0, 0x9B, 0xE3, 0xDA, 0xA8, 0xC4, 0x8A, 0xBD, 0xC5);
