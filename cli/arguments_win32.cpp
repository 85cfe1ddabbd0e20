#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "cli/arguments.h"
#include "text/wide.h"

namespace cli {

std::vector<std::string> arguments(int, char**) {
  std::vector<std::string> args;
  int count = 0;
  // GetCommandLineW never fails; CommandLineToArgvW returns NULL on
  // failure (no memory), and its array goes back with LocalFree.
  LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return args;
  for (int i = 1; i < count; ++i) {
    args.push_back(
        text::utf8_from_utf16(reinterpret_cast<const char16_t*>(words[i])));
  }
  LocalFree(words);
  return args;
}

}  // namespace cli
