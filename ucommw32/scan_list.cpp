// The scan's list of ports, read from the variable's value.
#include "ucommw32/scan_list.h"

#include <algorithm>

namespace ucommw32 {

std::optional<std::vector<std::string>> scan_list(const char* value) {
  if (value == nullptr) return std::nullopt;
  std::vector<std::string> names;
  const std::string_view text = value;
  size_t at = 0;
  while (at < text.size()) {
    const size_t begin = text.find_first_not_of(" \t", at);
    if (begin == std::string_view::npos) break;
    size_t end = text.find_first_of(" \t", begin);
    if (end == std::string_view::npos) end = text.size();
    std::string name(text.substr(begin, end - begin));
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      names.push_back(std::move(name));
    }
    at = end;
  }
  return names;
}

}  // namespace ucommw32
