// The simulated CAD session: the one process-wide object the TOOLKIT
// functions answer from. It holds the models in session and the models that
// can be brought into it by name or file, the windows, the configuration
// options, what the module asked of the interface, the selection buffer and
// the armed failures. Tests call Session::Reset() before each case.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "creo/Toolkit.h"
#include "sim/creo/FailureInjector.h"
#include "sim/creo/Model.h"
#include "sim/creo/Selection.h"
#include "sim/creo/SessionTimes.h"
#include "sim/creo/UiRecord.h"

namespace sim {

class Session {
 public:
  static Session& Get();
  // A fresh session: no model, one window without a model, default options.
  static void Reset();

  // Models in session.
  Model& AddModel(std::unique_ptr<Model> model);
  Model* FindModel(std::u16string_view name, int type);
  // The model a handle names, when it is a live model of the session.
  Model* LiveModel(ProMdl mdl);
  const std::vector<std::unique_ptr<Model>>& Models() const { return models_; }

  // Models that retrieval by name or loading by file brings into session.
  using ModelFactory = std::function<Model&()>;
  void StoreModel(std::u16string name, int type, ModelFactory make, ModelFile file = {});
  // A model in session, else a stored one brought into session; null when
  // there is neither.
  Model* Retrieve(std::u16string_view name, int type);
  // A model loaded from a file path (folder, name, extension, optional
  // ".version"): one in session by that name and type, else a stored one;
  // a STEP file (.step, .stp) is read into session, once: loaded again, the
  // models it brought are taken. The type comes from the file when it is
  // PRO_MDL_ANY.
  Model* Load(std::u16string_view path, int type);
  // Why the last Load of a STEP file found no model (one line; empty after
  // one that did). Where memory ran short while it read and built the file
  // (see simcommon::MemoryShortage), a Load finds none, for that reason.
  const std::string& LoadError() const { return loadError_; }

  // Windows: ids from 1; the session starts with window 1, showing nothing.
  int OpenWindow(Model* model);
  // The current window's id, or 0 when there is none.
  int CurrentWindow() const { return currentWindow_; }
  bool SetCurrentWindow(int window);
  // The model a window shows (null for none); false for no such window.
  bool WindowModel(int window, Model** model) const;
  // Shows the model in the current window.
  void Show(Model& model);

  // Configuration options; unknown options can't be read or set.
  std::optional<std::u16string> ConfigOption(std::u16string_view option) const;
  bool SetConfigOption(std::u16string_view option, std::u16string value);
  void DefineConfigOption(std::u16string option, std::u16string value);
  const std::vector<ConfigRecord>& ConfigSets() const { return configSets_; }

  bool& SimulationModeActive() { return simulationMode_; }
  std::optional<std::u16string>& Workspace() { return workspace_; }

  // Interface records.
  std::vector<MessageRecord>& Messages() { return messages_; }
  std::vector<CommandRecord>& Commands() { return commands_; }
  CommandRecord* FindCommand(int id);
  std::vector<MenuRecord>& Menus() { return menus_; }
  std::vector<PushButtonRecord>& PushButtons() { return pushButtons_; }
  std::vector<std::u16string>& RibbonFiles() { return ribbonFiles_; }
  std::map<int, ProNotificationFunction>& Notifications() { return notifications_; }
  // Runs a command's action as the CAD program does when the user picks it;
  // nullopt when no command of that name was added.
  std::optional<int> InvokeCommand(std::string_view name);
  // Calls the function registered for the notification type; nullopt when
  // none is registered.
  std::optional<ProError> Notify(int type, Model* model);

  // The end of the TOOLKIT application: what TkApplicationEnd runs after it
  // recorded the call.
  void SetApplicationEnd(std::function<void()> end) { applicationEnd_ = std::move(end); }
  void EndApplication();
  int ApplicationEnds() const { return applicationEnds_; }

  // Selections: made by ProSelectionAlloc or by tests; owned by the session.
  ProSelection NewSelection(const ProAsmcomppath* path, const ProModelitem* item, ProCollection collection);
  bool IsLiveSelection(ProSelection selection) const;
  void FreeSelection(ProSelection selection);
  // The live selections shown highlighted, in the order they were made.
  std::vector<ProSelection> HighlightedSelections() const;
  ProCollection NewCollection(int type, Model& owner, std::vector<int> surfaceIds, int instructionCount,
                              const ProAsmcomppath* path = nullptr);
  bool IsLiveCollection(ProCollection collection) const;
  std::vector<ProSelection>& SelectionBuffer() { return selectionBuffer_; }

  // What opening files said of their shapes (a STEP file's shapes that were
  // repaired, demoted or left out), one line each, in order.
  const std::vector<std::string>& ImportWarnings() const { return importWarnings_; }
  void AddImportWarnings(const std::vector<std::string>& warnings) {
    importWarnings_.insert(importWarnings_.end(), warnings.begin(), warnings.end());
  }

  // Where a STEP read's notices go as they come (a warning before its reader
  // starts): to the sink set, else among the import warnings.
  void SetReadNotices(std::function<void(const std::string&)> sink) { readNotices_ = std::move(sink); }
  void ReadNotice(const std::string& notice) {
    if (readNotices_)
      readNotices_(notice);
    else
      importWarnings_.push_back(notice);
  }

  FailureInjector& Failures() { return failures_; }
  SessionTimes& Times() { return times_; }

 private:
  Session();

  struct StoredModel {
    std::u16string name;
    int type;
    ModelFactory make;
    ModelFile file;
  };
  const StoredModel* FindStored(std::u16string_view name, int type) const;
  Model* BringIntoSession(const StoredModel& stored);

  std::vector<std::unique_ptr<Model>> models_;
  // Look-ups of models in session by handle and by type and name, so that a
  // walk over many components pays the same for each.
  std::unordered_map<ProMdl, Model*> byHandle_;
  std::unordered_map<std::u16string, Model*> byName_;
  // The model each STEP file read into session is, by its path.
  std::unordered_map<std::u16string, Model*> stepFiles_;
  std::string loadError_;
  std::vector<StoredModel> stored_;
  std::vector<Model*> windows_;  // window id - 1 -> model shown
  int currentWindow_ = 0;
  std::vector<std::pair<std::u16string, std::u16string>> configOptions_;
  std::vector<ConfigRecord> configSets_;
  bool simulationMode_ = false;
  std::optional<std::u16string> workspace_;
  std::vector<MessageRecord> messages_;
  std::vector<CommandRecord> commands_;
  std::vector<MenuRecord> menus_;
  std::vector<PushButtonRecord> pushButtons_;
  std::vector<std::u16string> ribbonFiles_;
  std::map<int, ProNotificationFunction> notifications_;
  std::function<void()> applicationEnd_;
  int applicationEnds_ = 0;
  std::deque<std::unique_ptr<ProSelectionObject>> selections_;
  std::deque<std::unique_ptr<ProCollectionObject>> collections_;
  std::vector<ProSelection> selectionBuffer_;
  std::vector<std::string> importWarnings_;
  std::function<void(const std::string&)> readNotices_;
  FailureInjector failures_;
  SessionTimes times_;
};

}  // namespace sim
