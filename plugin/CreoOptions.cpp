// The two options of the CAD program that a transfer touches: regeneration
// failures must not stop an unattended run for a user's answer, and a
// program started for the host keeps its trail files in the temporary folder.
#include "platform/Environment.h"
#include "plugin/CQXPlugInObject.h"

namespace {

constexpr char16_t kRegenFailureHandling[] = u"regen_failure_handling";
constexpr char16_t kTrailDir[] = u"trail_dir";

}  // namespace

int CQXPlugInObject::SaveRegenFailureHandling() {
  // A value saved by an earlier transfer must never be written back over
  // what the user has set since.
  m_bsSavedRegenHandling = BstrHolder();
  ProPath value{};
  if (ProConfigoptGet(kRegenFailureHandling, value) != PRO_TK_NO_ERROR) return -1;
  m_bsSavedRegenHandling = BstrHolder(value);
  if (m_bsSavedRegenHandling == u"RESOLVE_MODE") return ProConfigoptSet(kRegenFailureHandling, u"no_resolve_mode");
  return -1;
}

int CQXPlugInObject::RestoreRegenFailureHandling() {
  if (m_bsSavedRegenHandling.IsNull()) return -1;
  const std::u16string saved = m_bsSavedRegenHandling.ToU16String();
  return ProConfigoptSet(kRegenFailureHandling, saved.c_str()) == PRO_TK_NO_ERROR ? 0 : -1;
}

int SetTrailDirToTemp() {
  std::optional<std::u16string> folder = platform::GetEnv(u"TEMP");
  if (!folder) folder = platform::GetEnv(u"TMP");
  if (!folder) return -1;
  return ProConfigoptSet(kTrailDir, folder->c_str()) == PRO_TK_NO_ERROR ? 0 : -1;
}
