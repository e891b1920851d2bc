// A whole session on one model, as the end-to-end tests run it: the tool's
// session with the host's settings, nothing shown, and the model's own host
// part as the host saved it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/WinTypes.h"
#include "sim/host/SettingsValues.h"
#include "tools/session/SessionObserver.h"

// The path of a file in the test data folder.
std::string DataFile(const char* name);

// Shows nothing of the session.
class QuietObserver : public session::SessionObserver {
 public:
  void OnProgress(unsigned int, unsigned int, const std::u16string&) override {}
  void OnWarning(const std::u16string&) override {}
  void OnError(const std::u16string&) override {}
};

// The model's own host part after a session with the settings (null when
// nothing was saved); probing, the host also asked every face, edge and
// curve evaluator before it saved. result is the transfer's.
nlohmann::json RunPartSession(const std::string& model, const simhost::SettingsValues& settings, bool probe,
                              HRESULT& result);
