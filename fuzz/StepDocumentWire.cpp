// libFuzzer target over the decoder of the STEP reader's answer, as the
// session's process takes it from the reader's. The input is the answer's
// bytes (seeds: real answers): any bytes are refused or decoded, never a
// crash, a hang or an allocation past what the bytes could hold.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sim/step/StepDocumentWire.h"
#include "sim/step/StepReadError.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    simstep::DecodeStepDocument(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const simstep::StepReadError&) {
  }
  return 0;
}
