#include "tools/session/StopCleanup.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>

#include "sim/host/FileReplacement.h"

namespace session {
namespace {

// Fixed storage the handler reads without allocating. A slot is free, being
// written, or listed; the handler reads listed slots only.
enum SlotState : int { kFree, kWriting, kListed };
constexpr std::size_t kSlots = 64;
constexpr std::size_t kMaxPath = 4096;
struct Slot {
  std::atomic<int> state{kFree};
  std::array<char, kMaxPath> path{};
};
std::array<Slot, kSlots> slots;
static_assert(std::atomic<int>::is_always_lock_free);

int guards = 0;
std::array<struct sigaction, NSIG> previous{};
std::array<bool, NSIG> changed{};

// The signals whose default action ends the process and that a stop from
// outside (a user, a terminal, a pipe, a timer) sends; faults are not among them.
bool IsStopSignal(int signal) {
  switch (signal) {
    case SIGHUP:
    case SIGINT:
    case SIGQUIT:
    case SIGTERM:
    case SIGPIPE:
    case SIGALRM:
    case SIGUSR1:
    case SIGUSR2:
    case SIGVTALRM:
    case SIGPROF:
    case SIGXCPU:
    case SIGIO:
    case SIGPWR:
    case SIGSTKFLT:
      return true;
    default:
      return signal >= SIGRTMIN && signal <= SIGRTMAX;
  }
}

void RemoveListed() {
  simhost::RemoveReplacementInProgress();
  for (Slot& slot : slots)
    if (slot.state.load() == kListed) ::unlink(slot.path.data());
  // Folders: each pass removes those that are empty now, inner ones first.
  for (bool removed = true; removed;) {
    removed = false;
    for (Slot& slot : slots)
      if (slot.state.load() == kListed && ::rmdir(slot.path.data()) == 0) removed = true;
  }
}

void Stop(int signal) {
  RemoveListed();
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  ::sigemptyset(&plain.sa_mask);
  ::sigaction(signal, &plain, nullptr);
  // Held until the handler returns; then its default action ends the process.
  ::raise(signal);
}

bool StartedIgnored(int signal) {
  struct sigaction now {};
  ::sigaction(signal, nullptr, &now);
  return (now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == SIG_IGN;
}

void Set(int signal, const struct sigaction& action) {
  changed[signal] = ::sigaction(signal, &action, &previous[signal]) == 0;
}

}  // namespace

StopCleanup::StopCleanup() {
  if (guards++ > 0) return;
  struct sigaction handler {};
  handler.sa_handler = Stop;
  ::sigemptyset(&handler.sa_mask);
  for (int signal = 1; signal < NSIG; ++signal)
    if (IsStopSignal(signal)) ::sigaddset(&handler.sa_mask, signal);
  for (int signal = 1; signal < NSIG; ++signal)
    if (IsStopSignal(signal) && !StartedIgnored(signal)) Set(signal, handler);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigemptyset(&ignore.sa_mask);
  Set(SIGXFSZ, ignore);
}

StopCleanup::~StopCleanup() {
  if (--guards > 0) return;
  for (int signal = 1; signal < NSIG; ++signal) {
    if (changed[signal]) ::sigaction(signal, &previous[signal], nullptr);
    changed[signal] = false;
  }
}

RemovedOnStop::RemovedOnStop(const std::filesystem::path& path) {
  const std::string text = path.string();
  // The system makes no path this long, so there is nothing to list.
  if (text.size() >= kMaxPath) return;
  for (std::size_t i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (!slots[i].state.compare_exchange_strong(expected, kWriting)) continue;
    std::memcpy(slots[i].path.data(), text.c_str(), text.size() + 1);
    slots[i].state.store(kListed);
    slot_ = static_cast<int>(i);
    return;
  }
  throw std::length_error("too many files to remove on a stop");
}

RemovedOnStop::~RemovedOnStop() {
  if (slot_ >= 0) slots[static_cast<std::size_t>(slot_)].state.store(kFree);
}

}  // namespace session
