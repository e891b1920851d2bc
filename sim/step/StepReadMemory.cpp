#include "sim/step/StepReadMemory.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#include <TCollection_AsciiString.hxx>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string_view>

#include "sim/creo/OutOfMemory.h"
#include "sim/step/StepReadChild.h"

namespace sim {
namespace {

// Where the out-of-memory answer goes, from wherever memory runs out.
ChildChannel* answerChannel = nullptr;

// The reader catches its own failures, a lack of memory among them, and
// says so only in its messages; it may then go on and fault.
class MemoryWatch : public Message_Printer {
 protected:
  void send(const TCollection_AsciiString& text, const Message_Gravity) const override {
    const std::string_view said(text.ToCString(), static_cast<std::size_t>(text.Length()));
    for (const std::string_view sign : {"Standard_OutOfMemory", "malloc failed", "bad_alloc"})
      if (said.find(sign) != std::string_view::npos) OutOfMemory();
  }
};

// The most address space the process held (VmPeak), in bytes; 0 when it
// can't be read. Safe in a signal handler: no allocation, only system calls.
std::uint64_t PeakAddressSpace() {
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[8192];
  std::size_t size = 0;
  for (ssize_t got = 1; got > 0 && size < sizeof text - 1; size += static_cast<std::size_t>(got > 0 ? got : 0))
    got = ::read(fd, text + size, sizeof text - 1 - size);
  ::close(fd);
  text[size] = '\0';
  const char* at = std::strstr(text, "VmPeak:");
  if (!at) return 0;
  at += 7;
  while (*at == ' ' || *at == '\t') ++at;
  std::uint64_t kilobytes = 0;
  for (; *at >= '0' && *at <= '9'; ++at) kilobytes = kilobytes * 10 + static_cast<std::uint64_t>(*at - '0');
  return kilobytes * 1024;
}

// A failed allocation leaves the address space this close to its limit,
// or closer: the reader asks for blocks of a few megabytes at most.
constexpr std::uint64_t kShortMargin = std::uint64_t{16} << 20;

bool AddressSpaceAtLimit() {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
  return PeakAddressSpace() + kShortMargin >= limit.rlim_cur;
}

// A fault after memory ran short is said as memory, and still ends the
// process by its signal.
void OnFault(int signal) {
  if (answerChannel && AddressSpaceAtLimit()) answerChannel->Send(step_answer::kOutOfMemory, {});
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Only where the fault has no handler of its own (a sanitizer's stays).
void WatchFaults() {
  for (const int signal : {SIGABRT, SIGSEGV, SIGBUS}) {
    struct sigaction now {};
    if (::sigaction(signal, nullptr, &now) != 0 || (now.sa_flags & SA_SIGINFO) || now.sa_handler != SIG_DFL) continue;
    struct sigaction watch {};
    watch.sa_handler = OnFault;
    watch.sa_flags = SA_RESETHAND | SA_NODEFER;
    ::sigemptyset(&watch.sa_mask);
    ::sigaction(signal, &watch, nullptr);
  }
}

}  // namespace

void OutOfMemory() {
  if (answerChannel) answerChannel->Send(step_answer::kOutOfMemory, {});
  ::_exit(0);
}

void WatchMemory(ChildChannel& channel) {
  answerChannel = &channel;
  std::set_new_handler([] { OutOfMemory(); });
  // An exception that could not be made ends in std::terminate with none
  // active, and a lack of memory that reached a thread's edge there too.
  std::set_terminate([] {
    if (!std::current_exception() || HandlingOutOfMemory()) OutOfMemory();
    std::abort();
  });
  WatchFaults();
}

void WatchReaderMessages() { Message::DefaultMessenger()->AddPrinter(new MemoryWatch); }

}  // namespace sim
