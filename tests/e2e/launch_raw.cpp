// Test helper for the Windows build: starts a program with a raw command
// line taken byte for byte from the environment variable TES2730_RAW_LINE,
// so that tests can give quoting that the Unix side would otherwise rewrite.
// Standard handles are inherited; the exit status is the child's.
#include <windows.h>

#include <vector>

int main() {
  const DWORD needed = GetEnvironmentVariableA("TES2730_RAW_LINE", nullptr, 0);
  if (needed == 0) return 120;  // 0: the variable is not set
  std::vector<char> line(needed + 1);
  GetEnvironmentVariableA("TES2730_RAW_LINE", line.data(), needed + 1);

  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process = {};
  // FALSE on failure; the first word of the line names the program.
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return 121;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 122;
  GetExitCodeProcess(process.hProcess, &status);
  return static_cast<int>(status);
}
