/*
 * Keeps one process-wide Session, made on first use and replaced by Reset, that owns the models,
 * selections and collections the TOOLKIT calls hand out as handles. Models enter through AddModel,
 * either directly or through stored factories that Retrieve and Load call, and two maps find them
 * by handle and by type and name. Windows are a list indexed by id minus one, and the session
 * starts with one empty window. Selections and collections live in deques of unique pointers, so
 * each handle keeps its address; freeing a selection only marks it dead. Options are a short list
 * matched by SameName, and each accepted set is logged.
 */
#include "sim/creo/Session.h"

#include <algorithm>
#include <exception>

#include "sim/common/HandledOutOfMemory.h"
#include "sim/common/MemoryShortage.h"
#include "sim/creo/BuiltinModels.h"
#include "sim/creo/ModelImporter.h"
#include "sim/creo/ModelPath.h"
#include "sim/creo/Text.h"

namespace sim {
namespace {

std::unique_ptr<Session>& Instance() {
  static std::unique_ptr<Session> instance;
  return instance;
}

}  // namespace

Session& Session::Get() {
  // The session is built on the first Get, so calls made before any Reset still have a session to
  // answer from.
  if (!Instance()) Reset();
  return *Instance();
}

void Session::Reset() {
  // The old session is destroyed before the new one is made, so at most one exists at a time; the
  // built-in models are then registered into the fresh one.
  Instance().reset();
  Instance().reset(new Session());
  RegisterBuiltinModels(*Instance());
}

Session::Session() {
  // Window 1 exists from the start and shows nothing; making it current gives Show a window to use
  // without OpenWindow being called first.
  windows_.push_back(nullptr);
  currentWindow_ = 1;
  // These options are defined here so they can be read and set; SetConfigOption refuses any name
  // that was never defined.
  DefineConfigOption(u"regen_failure_handling", u"no_resolve_mode");
  DefineConfigOption(u"trail_dir", u"");
}

namespace {

// The key of a model's type and name; names compare as the CAD program does.
std::u16string TypedNameKey(int type, std::u16string_view name) {
  // The key is one character from the type's low 16 bits, then ':', then NameKey of the name; type
  // 2 and "Bracket" give "\x02:" followed by NameKey("Bracket").
  return std::u16string(1, static_cast<char16_t>(type & 0xFFFF)) + u':' + NameKey(name);
}

}  // namespace

Model& Session::AddModel(std::unique_ptr<Model> model) {
  Model& added = *model;
  models_.push_back(std::move(model));
  // The handle map is what LiveModel consults, so a model counts as live once it is added here.
  byHandle_.emplace(added.Handle(), &added);
  // The first model of a name stays the one found by it.
  byName_.emplace(TypedNameKey(added.Type(), added.Name()), &added);
  return added;
}

// The type is part of the key, so only an exact type match is found; unlike FindStored,
// PRO_MDL_ANY is not treated as a wildcard here.
Model* Session::FindModel(std::u16string_view name, int type) {
  const auto found = byName_.find(TypedNameKey(type, name));
  return found == byName_.end() ? nullptr : found->second;
}

Model* Session::LiveModel(ProMdl mdl) {
  // A null handle is refused before the look-up.
  if (!mdl) return nullptr;
  const auto found = byHandle_.find(mdl);
  return found == byHandle_.end() ? nullptr : found->second;
}

void Session::StoreModel(std::u16string name, int type, ModelFactory make, ModelFile file) {
  stored_.push_back(StoredModel{std::move(name), type, std::move(make), std::move(file)});
}

const Session::StoredModel* Session::FindStored(std::u16string_view name, int type) const {
  // Stored entries are searched in the order they were stored, and the first match wins;
  // PRO_MDL_ANY accepts an entry of any type.
  for (const auto& s : stored_)
    if ((type == PRO_MDL_ANY || s.type == type) && SameName(s.name, name)) return &s;
  return nullptr;
}

Model* Session::BringIntoSession(const StoredModel& stored) {
  Model& model = stored.make();
  // The stored file record replaces whatever file record make gave the model, so each time a model
  // is brought in it starts from the same file data.
  model.File() = stored.file;
  return &model;
}

Model* Session::Retrieve(std::u16string_view name, int type) {
  // A model already in session is taken before any stored one.
  if (Model* model = FindModel(name, type)) return model;
  const StoredModel* stored = FindStored(name, type);
  return stored ? BringIntoSession(*stored) : nullptr;
}

Model* Session::Load(std::u16string_view path, int type) {
  const ModelPath parsed = ModelPath::Parse(path);
  if (parsed.IsStepFile()) {
    loadError_.clear();
    // The shortage count is taken before the import, and ranShort compares against it, so only a
    // shortage that happened during this Load counts.
    const unsigned long shortages = simcommon::MemoryShortages();
    const auto ranShort = [shortages] { return simcommon::MemoryShortages() != shortages; };
    try {
      const std::u16string key = NameKey(path);
      // STEP models are cached under NameKey of the whole path, so the file is imported once and
      // later Loads of that path take the same model.
      auto read = stepFiles_.find(key);
      if (read == stepFiles_.end()) read = stepFiles_.emplace(key, &ImportStepFile(path)).first;
      Model& model = *read->second;
      // Without a shortage, the model is returned only if its type matches the one asked for; a
      // mismatch gives null and leaves loadError_ empty.
      if (!ranShort()) return type == PRO_MDL_ANY || type == model.Type() ? &model : nullptr;
    } catch (const std::exception& error) {
      simcommon::NoteIfHandlingOutOfMemory();
      // An exception with no shortage is the file's own failure, and its what() text becomes the
      // load error.
      if (!ranShort()) {
        loadError_ = error.what();
        return nullptr;
      }
    }
    // A lack of memory while this file was opened is no fault of the file,
    // also where what met it answered with a status (a model that fails to
    // regenerate); and a model built while memory ran short may lack what
    // the memory was for.
    loadError_ = "out of memory while opening the model";
    // Both a shortage after a completed import and a shortage that came with an exception end
    // here.
    return nullptr;
  }
  const int fileType = parsed.Type();
  // A file type of 0 means the path names no known model type; a requested type that differs from
  // the file's also gives null.
  if (fileType == 0 || (type != PRO_MDL_ANY && type != fileType)) return nullptr;
  if (Model* model = FindModel(parsed.name, fileType)) return model;
  const StoredModel* stored = FindStored(parsed.name, fileType);
  if (!stored) return nullptr;
  Model* model = BringIntoSession(*stored);
  // The model records the folder it was loaded from, and it takes the version only when the path
  // carried one.
  model->File().path = parsed.folder;
  if (parsed.version) model->File().version = *parsed.version;
  return model;
}

int Session::OpenWindow(Model* model) {
  windows_.push_back(model);
  // The id returned is the size after the push, because ids start at 1; the second window opened
  // after construction gets id 3.
  return static_cast<int>(windows_.size());
}

bool Session::SetCurrentWindow(int window) {
  // Valid ids run from 1 to the number of windows.
  if (window < 1 || window > static_cast<int>(windows_.size())) return false;
  currentWindow_ = window;
  return true;
}

bool Session::WindowModel(int window, Model** model) const {
  if (window < 1 || window > static_cast<int>(windows_.size())) return false;
  *model = windows_[window - 1];
  return true;
}

void Session::Show(Model& model) {
  // When no window is current, a new empty one is opened first and made current.
  if (currentWindow_ == 0) currentWindow_ = OpenWindow(nullptr);
  windows_[currentWindow_ - 1] = &model;
}

std::optional<std::u16string> Session::ConfigOption(std::u16string_view option) const {
  for (const auto& [name, value] : configOptions_)
    if (SameName(name, option)) return value;
  return std::nullopt;
}

bool Session::SetConfigOption(std::u16string_view option, std::u16string value) {
  for (auto& [name, current] : configOptions_)
    if (SameName(name, option)) {
      // The log keeps the option's defined spelling; an unknown option returns false and logs
      // nothing.
      configSets_.push_back(ConfigRecord{name, value});
      current = std::move(value);
      return true;
    }
  return false;
}

// Defining an option replaces its value without adding to the set log, and defining it again does
// not add a duplicate entry.
void Session::DefineConfigOption(std::u16string option, std::u16string value) {
  for (auto& [name, current] : configOptions_)
    if (SameName(name, option)) {
      current = std::move(value);
      return;
    }
  configOptions_.emplace_back(std::move(option), std::move(value));
}

CommandRecord* Session::FindCommand(int id) {
  for (auto& c : commands_)
    if (c.id == id) return &c;
  return nullptr;
}

std::optional<int> Session::InvokeCommand(std::string_view name) {
  for (auto& c : commands_)
    if (c.name == name && c.action) return c.action();
  return std::nullopt;
}

std::optional<ProError> Session::Notify(int type, Model* model) {
  auto it = notifications_.find(type);
  if (it == notifications_.end() || !it->second) return std::nullopt;
  // With no model, the function receives a null handle, type 0 and a null name.
  if (!model) return it->second(nullptr, 0, nullptr);
  // The name is held in a local variable so its c_str() stays valid for the whole call.
  const std::u16string name = model->Name();
  return it->second(model->Handle(), model->Type(), name.c_str());
}

void Session::EndApplication() {
  // Ends are counted even when no end function is set.
  ++applicationEnds_;
  if (applicationEnd_) applicationEnd_();
}

ProSelection Session::NewSelection(const ProAsmcomppath* path, const ProModelitem* item, ProCollection collection) {
  auto selection = std::make_unique<ProSelectionObject>();
  if (path) selection->path = *path;
  if (item) selection->item = *item;
  selection->collection = collection;
  selections_.push_back(std::move(selection));
  // The returned handle is the address of the owned object, which stays fixed for the life of the
  // session.
  return selections_.back().get();
}

bool Session::IsLiveSelection(ProSelection selection) const {
  if (!selection) return false;
  for (const auto& s : selections_)
    if (s.get() == selection) return s->live;
  return false;
}

std::vector<ProSelection> Session::HighlightedSelections() const {
  std::vector<ProSelection> shown;
  for (const auto& s : selections_)
    if (s->live && s->highlighted) shown.push_back(s.get());
  return shown;
}

void Session::FreeSelection(ProSelection selection) {
  // Freeing a selection that is already freed or unknown does nothing.
  if (IsLiveSelection(selection)) selection->live = false;
}

ProCollection Session::NewCollection(int type, Model& owner, std::vector<int> surfaceIds, int instructionCount,
                                     const ProAsmcomppath* path) {
  auto collection = std::make_unique<ProCollectionObject>();
  collection->type = type;
  collection->owner = ProModelitem{owner.Type(), owner.Id(), owner.Handle()};
  if (path) collection->path = *path;
  collection->surfaceIds = std::move(surfaceIds);
  // The instructions are numbered 0 to count-1; a count of 0 or less gives none.
  for (int i = 0; i < instructionCount; ++i) {
    collection->instructions.push_back(std::make_unique<ProSrfcollinstrObject>());
    collection->instructions.back()->index = i;
  }
  collections_.push_back(std::move(collection));
  return collections_.back().get();
}

bool Session::IsLiveCollection(ProCollection collection) const {
  // This is a linear scan; no code here removes a collection, so every handle from NewCollection
  // stays live until Reset.
  return std::any_of(collections_.begin(), collections_.end(),
                     [&](const auto& c) { return c.get() == collection; });
}

}  // namespace sim
