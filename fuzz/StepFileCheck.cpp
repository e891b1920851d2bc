// libFuzzer target over the check a STEP file passes before the session's
// reader sees it. The input is the file's text: the check reads outside
// text, so it must take any bytes, in time linear in them and without
// recursion, and say of a file whose first bytes are no STEP file what the
// check of its head alone says. (A refusal quotes the file's bytes as they
// are; the program that shows it makes it one printable line.)
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "creo/Assemblies.h"
#include "sim/step/child/StepFileCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const simstep::StepFileCheck check = simstep::CheckStepText(text, PRO_MAX_ASSEMBLY_LEVEL);
  if (check.readerStart > size) __builtin_trap();
  const std::string head = simstep::StepHeadProblem(text.substr(0, simstep::kStepHeadBytes));
  if (!head.empty() && head != check.problem) __builtin_trap();
  return 0;
}
