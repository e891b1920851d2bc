// The host's view of a running session on the console: a progress bar with
// the phase text on a terminal, plain lines otherwise; warnings and errors
// as they arrive.
#pragma once

#include <cstdio>
#include <string>

#include "tools/session/SessionObserver.h"

class ProgressView : public session::SessionObserver {
 public:
  ProgressView(std::FILE* out, bool terminal) : out_(out), terminal_(terminal) {}

  void OnProgress(unsigned int total, unsigned int phase, const std::u16string& text) override;
  void OnWarning(const std::u16string& text) override;
  void OnError(const std::u16string& text) override;
  // Ends the bar's line, when one is drawn.
  void Finish();

 private:
  void Message(const char* kind, const std::u16string& text);
  void DrawBar();

  std::FILE* out_;
  bool terminal_;
  bool barDrawn_ = false;
  unsigned int total_ = 0;
  std::string phase_;
};
