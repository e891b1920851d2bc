// Reporting through the host: a message key becomes the host model's text,
// sent to the host connection as an error, a warning or a progress event.
#include <cmath>
#include <cstdint>

#include "platform/Clock.h"
#include "plugin/CQXPlugInObject.h"

namespace {

// Clock time of the last progress event sent through the 2-second rule,
// shared by every plug-in object of the process.
std::int64_t g_lastProgressTime = 0;

constexpr std::int64_t kProgressIntervalSeconds = 2;

}  // namespace

BstrHolder CQXPlugInObject::MessageText(std::u16string_view key) const {
  BstrHolder text;
  if (m_pHostModel) m_pHostModel->GetMessageText(0, BstrHolder(key), text.Put());
  return text;
}

void CQXPlugInObject::SetPhaseFromKey(std::u16string_view key) { m_bsPhaseText = MessageText(key); }

void CQXPlugInObject::SetPhaseMessage(BSTR text) {
  BstrHolder owned = BstrHolder::Adopt(text);
  m_bsPhaseText = BstrHolder::CopyOf(owned);
}

void CQXPlugInObject::SendProgressNow(unsigned int total, unsigned int phase) {
  if (m_spHostConnection) m_spHostConnection->OnProgress(total, phase, m_bsPhaseText);
}

void CQXPlugInObject::ReportProgress(unsigned int phase) {
  if (m_partsTotal == 0) m_partsTotal = 1;
  const std::uint32_t sum = phase / m_partsTotal + m_basePercent;
  const auto total = static_cast<std::uint32_t>(static_cast<std::int64_t>(std::trunc(0.9 * sum)));
  if (m_basePercent == 100 || phase == 100) {
    SendProgressNow(total, phase);
    g_lastProgressTime = 0;
    return;
  }
  const auto now = static_cast<std::int64_t>(platform::ClockMilliseconds());
  if ((now - g_lastProgressTime) / 1000 < kProgressIntervalSeconds) return;
  SendProgressNow(total, phase);
  g_lastProgressTime = now;
}

void CQXPlugInObject::ReportError(std::u16string_view key) {
  if (!m_pHostModel) return;
  const BstrHolder text = MessageText(key);
  if (m_spHostConnection) m_spHostConnection->OnError(text);
}

void CQXPlugInObject::ReportWarning(std::u16string_view prefix, std::u16string_view key) {
  BstrHolder message(prefix);
  if (!m_pHostModel) return;
  const BstrHolder text = MessageText(key);
  if (message.Length() != 0) {
    message.Append(u": ");
    message.Append(text.View());
  } else {
    message = text;
  }
  if (m_spHostConnection) m_spHostConnection->OnWarning(message);
}
