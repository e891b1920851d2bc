#include "sim/step/child/ReaderRoad.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <STEPCAFControl_Controller.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <TColStd_SequenceOfAsciiString.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/TextConversion.h"
#include "sim/step/StepReadError.h"
#include "sim/step/child/LeakCheckPause.h"
#include "sim/step/child/StepDocumentBuilder.h"
#include "sim/step/child/StepFileCheck.h"
#include "sim/step/child/StepLatin1Texts.h"
#include "sim/step/child/XdeReaderSteps.h"

namespace simstep {
namespace {

struct LengthUnit {
  const char* file;
  const char16_t* name;
  double metres;
};
constexpr LengthUnit kLengthUnits[] = {
    {"millimetre", u"mm", 0.001}, {"centimetre", u"cm", 0.01}, {"metre", u"m", 1.0},      {"inch", u"in", 0.0254},
    {"foot", u"ft", 0.3048},      {"micron", u"micron", 1e-6}, {"micrometre", u"micron", 1e-6}};

const LengthUnit& UnitOf(const TColStd_SequenceOfAsciiString& names) {
  for (int i = 1; i <= names.Length(); ++i) {
    std::string name = names(i).ToCString();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const auto& unit : kLengthUnits)
      if (name == unit.file) return unit;
  }
  return kLengthUnits[0];
}

std::u16string FileStem(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string stem = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = stem.find_last_of('.');
  if (dot != std::string::npos && dot > 0) stem.resize(dot);
  return platform::ToUtf16(stem);
}

// The reader loads its message texts from the folder a variable names, or
// from the working folder when none does; they are the installed library's.
void UseInstalledResources() {
  static constexpr const char* kFolders[][2] = {{"CSF_XSMessage", QX_OCCT_RESOURCE_DIR "/XSMessage"},
                                                {"CSF_SHMessage", QX_OCCT_RESOURCE_DIR "/SHMessage"}};
  for (const auto& [variable, folder] : kFolders) ::setenv(variable, folder, 1);
  // The language picks the file's extension.
  ::setenv("CSF_LANGUAGE", "us", 1);
}

// The file open at a descriptor the caller holds, read from its start
// whatever its offset.
class ReadFile {
 public:
  explicit ReadFile(int fd) : fd_(fd) {}

  // Appends up to `most` further bytes; fewer only at the file's end. It
  // reads into the room the text has before it makes more, so that a text
  // reserved for the whole file never grows past it.
  void Append(std::string& text, std::size_t most) {
    const std::size_t goal = text.size() + most;
    while (text.size() < goal) {
      const std::size_t before = text.size();
      const std::size_t room = text.capacity() > before ? text.capacity() - before : std::size_t{1} << 20;
      text.resize(before + std::min(goal - before, room));
      const ssize_t got = ::pread(fd_, text.data() + before, text.size() - before, static_cast<off_t>(offset_));
      if (got < 0 && errno == EINTR) {
        text.resize(before);
        continue;
      }
      if (got < 0) {
        const int failure = errno;
        text.resize(before);
        throw StepReadError(std::string("cannot read the STEP file: ") + std::strerror(failure));
      }
      text.resize(before + static_cast<std::size_t>(got));
      offset_ += static_cast<std::size_t>(got);
      if (got == 0) return;
    }
  }
  std::size_t Size() const {
    struct stat st {};
    return ::fstat(fd_, &st) == 0 && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  }

 private:
  int fd_;
  std::size_t offset_ = 0;
};

// The file whole, for the check and then the reader (what is checked is
// what is read); a file whose first bytes are no STEP file's is refused
// before the rest is read.
std::string FileText(int fd) {
  ReadFile file(fd);
  std::string text;
  text.reserve(kStepHeadBytes);
  file.Append(text, kStepHeadBytes);
  if (std::string problem = StepHeadProblem(text); !problem.empty()) throw StepReadError(problem);
  if (text.size() < kStepHeadBytes) return text;
  text.reserve(std::max(file.Size(), text.size()) + 1);
  file.Append(text, static_cast<std::size_t>(-1) - text.size());
  return text;
}

}  // namespace

void PrepareStepReading() {
  static const bool prepared = [] {
    // What lives for the process, and OpenCASCADE frees only in part at its
    // end, is not counted as leaked: the translators' tables, and the
    // document application with the presentation driver it registers in a
    // table of its own.
    const LeakCheckPause pause;
    UseInstalledResources();
    Message::DefaultMessenger()->ChangePrinters().Clear();
    STEPCAFControl_Controller::Init();
    XCAFApp_Application::GetApplication();
    return true;
  }();
  (void)prepared;
}

StepDocument ReadStepFileHere(int fd, const std::string& path, const StepImportRules& rules,
                              const StepReadListener& listener) {
  PrepareStepReading();
  std::string text = FileText(fd);
  const StepFileCheck check = CheckStepText(text, rules.assemblyDepthLimit);
  if (!check.problem.empty()) throw StepReadError(check.problem);
  // What the reader is handed is checked as that: the texts that grow are
  // within its limits grown.
  text = StepTextWithLatin1AsUtf8(std::move(text), check.latin1Texts);
  if (listener.notice)
    for (const std::string& notice : check.notices) listener.notice(notice);
  STEPCAFControl_Reader reader;
  reader.SetNameMode(true);
  reader.SetLayerMode(true);
  reader.SetMatMode(true);
  // What the session does not take the reader need not follow (it follows
  // these through entities that no shape reaches).
  reader.SetColorMode(false);
  reader.SetGDTMode(false);
  reader.SetPropsMode(false);
  reader.SetViewMode(false);
  std::vector<std::string> readWarnings = ReadStepText(reader, std::string_view(text).substr(check.readerStart), path);
  if (const std::string unread = FirstEntityNotRead(reader); !unread.empty() && listener.beforeTransfer)
    listener.beforeTransfer(unread);
  TColStd_SequenceOfAsciiString lengths, angles, solidAngles;
  reader.ChangeReader().FileUnits(lengths, angles, solidAngles);
  const LengthUnit& unit = UnitOf(lengths);
  Handle(TDocStd_Document) doc;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
  // Read in the file's own unit, so the model's coordinates are the file's.
  XCAFDoc_DocumentTool::SetLengthUnit(doc, unit.metres);
  std::vector<std::string> transferWarnings;
  {
    // OpenCASCADE's transfer loses the copy of a B-spline curve that it
    // trims in a GEOMETRIC_SET, a leak of the library's own: what the
    // transfer allocates is not counted.
    const LeakCheckPause pause;
    transferWarnings = TransferStepText(reader, doc);
  }
  StepDocument document = BuildStepDocument(reader, doc, FileStem(path), rules);
  document.lengthUnit = unit.name;
  // What the check said of the file's text comes before what the reader
  // left out of it, and that before what was read of it.
  readWarnings.insert(readWarnings.end(), transferWarnings.begin(), transferWarnings.end());
  std::vector<std::string>& warnings = document.warnings;
  warnings.insert(warnings.begin(), readWarnings.begin(), readWarnings.end());
  warnings.insert(warnings.begin(), check.warnings.begin(), check.warnings.end());
  return document;
}

}  // namespace simstep
