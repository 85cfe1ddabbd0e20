#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "cli/arguments.h"
#include "text/wide.h"

namespace cli {

std::vector<std::string> arguments(int argc, char** argv) {
  std::vector<std::string> args;
  int count = 0;
  // GetCommandLineW never fails; CommandLineToArgvW returns NULL on
  // failure (no memory), and its array goes back with LocalFree.
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) {
    // The C runtime's split of the same line, in the ANSI code page: what
    // the user asked for, if not every accent of it.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return args;
  }
  for (int i = 1; i < count; ++i) {
    args.push_back(
        text::utf8_from_utf16(reinterpret_cast<const char16_t*>(words[i])));
  }
  LocalFree(words);
  return args;
}

}  // namespace cli
