// Processes. A process is started from an argument vector, never through a
// shell, so no character of an argument can change what runs. The program
// must be named by a full path (no search of the working folder or PATH).
#pragma once

#include <string>
#include <vector>

#include "platform/WinTypes.h"

constexpr DWORD CREATE_NEW_CONSOLE = 0x00000010;
constexpr DWORD DETACHED_PROCESS = 0x00000008;
constexpr DWORD CREATE_NO_WINDOW = 0x08000000;
constexpr DWORD STILL_ACTIVE = 259;
constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;

struct STARTUPINFOW {
  DWORD cb;
  LPWSTR lpReserved;
  LPWSTR lpDesktop;
  LPWSTR lpTitle;
  DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute, dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  BYTE* lpReserved2;
  HANDLE hStdInput, hStdOutput, hStdError;
};

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};

struct SECURITY_ATTRIBUTES;

// The command line is split into arguments by the system's rules (quotes
// group, backslashes escape a quote only before one); applicationName, when
// given, names the program instead of the first argument. The environment
// and folder arguments must be null (the caller's are used). FALSE with
// GetLastError set when the program cannot be started.
BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, SECURITY_ATTRIBUTES* processAttributes,
                    SECURITY_ATTRIBUTES* threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                    void* environment, LPCWSTR currentDirectory, STARTUPINFOW* startupInfo,
                    PROCESS_INFORMATION* processInformation);
// STILL_ACTIVE while the process runs, then its exit status.
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
BOOL CloseHandle(HANDLE handle);
DWORD GetCurrentProcessId();

namespace platform {

// The arguments of a command line as the system's start-up code splits them.
std::vector<std::u16string> SplitCommandLine(std::u16string_view commandLine);

// Starts argv[0] (a full Windows-shaped or POSIX path) with the arguments
// unchanged. On success fills info (the process handle is for
// GetExitCodeProcess, WaitForSingleObject and CloseHandle).
BOOL StartProcess(const std::vector<std::u16string>& argv, PROCESS_INFORMATION* info);

// Every process start (argument vectors, in order), for tests.
std::vector<std::vector<std::u16string>> StartedProcesses();
void ClearStartedProcesses();

}  // namespace platform
