// Optional text log that a developer switches on with ORV_PE_LOGGER_ENABLED
// (its presence, whatever its value) to follow a transfer. The file is opened
// for every entry and closed at once, so each entry is on disk when the call
// returns; it is opened without following links and created with owner-only
// rights. A file that cannot be opened makes every write a silent no-op.
#pragma once

#include <string>
#include <string_view>

#include "platform/LocalTime.h"

class DebugLogger {
 public:
  static constexpr std::u16string_view kEnableVariable = u"ORV_PE_LOGGER_ENABLED";

  // Copies the path; when usable, appends the header (a line of underscores
  // and the date line).
  explicit DebugLogger(std::u16string_view path);

  // Appends text without a line break.
  void Write(std::u16string_view text);
  // Appends text and a line break.
  void WriteLine(std::u16string_view text);
  void WriteInt(int value);
  // Six digits after the point.
  void WriteDouble(double value);
  // Enabled, has a path, and the file opens for appending.
  bool IsUsable() const;

  bool IsEnabled() const { return enabled_; }
  const std::u16string& Path() const { return path_; }

  // "Date=M/D/YYYY  Time=h:m:s" and a line break, without leading zeros.
  static std::string DateLine(const SYSTEMTIME& time);

 private:
  void Append(std::u16string_view text);

  std::u16string path_;
  bool enabled_ = false;
  bool newline_ = true;
};

// The log path for a base name such as u"CreoPlugInDbg_GetAssembly": the
// temporary folder (TEMP, else the system's), "\", the base name, the process
// id in decimal and ".txt". Empty when there is no temporary folder.
std::u16string DebugLogPath(std::u16string_view baseName);
