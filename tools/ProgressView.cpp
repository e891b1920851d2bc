/*
 * Shows session progress on a console stream. On a terminal, one bar line is redrawn in place;
 * otherwise each progress call prints a line. Warnings and errors get lines of their own, erasing
 * a drawn bar first and redrawing it after.
 */
#include "tools/ProgressView.h"

#include <algorithm>

#include "platform/TextConversion.h"
#include "sim/common/PrintableBytes.h"

namespace {

constexpr unsigned int kBarWidth = 30;

}  // namespace

void ProgressView::OnProgress(unsigned int total, unsigned int phase, const std::u16string& text) {
  // Clamped to 100 so that kBarWidth minus filled can't wrap below zero.
  total_ = std::min(total, 100u);
  phase_ = simcommon::PrintableLine(platform::ToUtf8(text));
  if (terminal_) {
    DrawBar();
    return;
  }
  std::fprintf(out_, "progress %3u%%  phase %3u%%  %s\n", total_, phase, phase_.c_str());
  std::fflush(out_);
}

void ProgressView::OnWarning(const std::u16string& text) { Message("warning", text); }

void ProgressView::OnError(const std::u16string& text) { Message("error", text); }

void ProgressView::Message(const char* kind, const std::u16string& text) {
  // Carriage return and erase-to-end-of-line clear the bar before the message is printed.
  if (barDrawn_) std::fputs("\r\033[K", out_);
  std::fprintf(out_, "%s: %s\n", kind, simcommon::PrintableLine(platform::ToUtf8(text)).c_str());
  if (barDrawn_) DrawBar();
  std::fflush(out_);
}

void ProgressView::DrawBar() {
  // A total of 50 fills 50 * 30 / 100 = 15 cells; the other 15 are dashes.
  const unsigned int filled = total_ * kBarWidth / 100;
  const std::string bar = std::string(filled, '#') + std::string(kBarWidth - filled, '-');
  std::fprintf(out_, "\r\033[K[%s] %3u%%  %s", bar.c_str(), total_, phase_.c_str());
  std::fflush(out_);
  barDrawn_ = true;
}

void ProgressView::Finish() {
  if (barDrawn_) std::fputc('\n', out_);
  barDrawn_ = false;
  std::fflush(out_);
}
