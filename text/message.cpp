#include "text/message.h"

#include <vector>

namespace text {

std::string fill(std::string_view pattern,
                 std::initializer_list<std::string_view> values) {
  const std::vector<std::string_view> list(values);
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
        pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const size_t index = static_cast<size_t>(pattern[i + 1] - '1');
      if (index < list.size()) {
        out += list[index];
        i += 2;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

std::string number_in_prose(std::string_view number, Language language) {
  std::string out(number);
  if (language == Language::fr) {
    for (char& c : out) {
      if (c == '.') c = ',';
    }
  }
  return out;
}

}  // namespace text
