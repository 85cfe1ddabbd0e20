// Child processes on Windows: CreateProcessW with a pipe for each one's
// output.
#include <windows.h>

#include "probe/children.h"
#include "text/wide.h"

namespace probe::children {

using text::utf16_from_utf8;

namespace {

struct Child {
  HANDLE process = nullptr;
  HANDLE out = nullptr;  // read end of its standard output
};

// Each argument in double quotes, as the probe's own command line reader
// takes them apart; none of the scan's arguments holds a quote.
std::u16string command_line(const std::u16string& program,
                            const std::vector<std::string>& args) {
  std::u16string line = u"\"" + program + u"\"";
  for (const std::string& arg : args) {
    line += u" \"" + utf16_from_utf8(arg) + u"\"";
  }
  return line;
}

Child start(const std::u16string& program,
            const std::vector<std::string>& args) {
  Child child;
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE read_end = nullptr;
  HANDLE write_end = nullptr;
  // FALSE on failure.
  if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return child;
  SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);  // FALSE on failure
  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = write_end;
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::u16string line = command_line(program, args);
  PROCESS_INFORMATION started = {};
  // FALSE on failure.
  const BOOL ok =
      CreateProcessW(reinterpret_cast<const wchar_t*>(program.c_str()),
                     reinterpret_cast<wchar_t*>(&line[0]), nullptr, nullptr,
                     TRUE, 0, nullptr, nullptr, &startup, &started);
  CloseHandle(write_end);
  if (!ok) {
    CloseHandle(read_end);
    return child;
  }
  CloseHandle(started.hThread);
  child.process = started.hProcess;
  child.out = read_end;
  return child;
}

// What the pipe holds once the child has ended and its end is closed.
std::string drain(HANDLE out) {
  std::string output;
  char buffer[4096];
  DWORD got = 0;
  // FALSE with ERROR_BROKEN_PIPE at the end of the output.
  while (ReadFile(out, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    output.append(buffer, got);
  }
  return output;
}

}  // namespace

std::vector<ChildResult> run_all(
    const std::vector<std::vector<std::string>>& arguments,
    uint32_t timeout_ms) {
  wchar_t path[MAX_PATH + 1] = {};
  // Returns the length copied, 0 on failure.
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  const std::u16string program = reinterpret_cast<const char16_t*>(path);

  std::vector<Child> children;
  for (const auto& args : arguments) children.push_back(start(program, args));
  std::vector<ChildResult> results(children.size());

  // Each child's output is one short line, well within a pipe's buffer,
  // so none of them blocks on its write while the others are awaited.
  const DWORD start_ms = GetTickCount();
  for (size_t i = 0; i < children.size(); ++i) {
    Child& child = children[i];
    if (child.process == nullptr) continue;
    const DWORD spent = GetTickCount() - start_ms;
    const DWORD left = spent < timeout_ms ? timeout_ms - spent : 0;
    // WAIT_OBJECT_0 when it ended, WAIT_TIMEOUT when it did not in time.
    if (WaitForSingleObject(child.process, left) != WAIT_OBJECT_0) {
      TerminateProcess(child.process, 1);  // FALSE on failure
      WaitForSingleObject(child.process, 1000);
    } else {
      DWORD status = 0;
      // FALSE on failure; the status then stays -1.
      if (GetExitCodeProcess(child.process, &status)) {
        results[i].status = static_cast<int>(status);
      }
    }
    results[i].output = drain(child.out);
    CloseHandle(child.out);
    CloseHandle(child.process);
  }
  return results;
}

}  // namespace probe::children
