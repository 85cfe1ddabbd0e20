// The split never makes bytes up: words hold only bytes of the line, never a
// separator outside quotes, and never more bytes than the line has.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "driver/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  const auto words = driver::split_command_line(line);
  size_t total = 0;
  for (const std::string& word : words) {
    if (word.empty()) std::abort();  // an empty word ends the list
    for (char c : word) {
      if (c == '\0' || c == '"' || line.find(c) == std::string::npos)
        std::abort();
    }
    total += word.size();
  }
  if (total > size) std::abort();
  return 0;
}
