/*
 * Puts values into the numbered placeholders of a message text. The functions that render a
 * message pick its text for the language, gather the values as views and hand both to one scan
 * that builds a new string. Those views borrow their characters, so the strings behind them must
 * live until the scan returns.
 */
#include "text/message.h"

#include <cstdlib>
#include <vector>

namespace text {

namespace {

std::string fill_list(std::string_view pattern,
                      const std::vector<std::string_view>& list) {
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // {0} and {12} fail this test and are copied as text, as is {3} when only two values came.
    if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
        pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const size_t index = static_cast<size_t>(pattern[i + 1] - '1');
      if (index < list.size()) {
        out += list[index];
        // The loop's own step passes the third character.
        i += 2;
        continue;
      }
    }
    out += pattern[i];
  }
  return out;
}

}  // namespace

std::string fill(std::string_view pattern,
                 std::initializer_list<std::string_view> values) {
  return fill_list(pattern, std::vector<std::string_view>(values));
}

std::string fill(Language language, const Chosen& chosen) {
  if (chosen.message == nullptr) return "";
  return fill_list(text(language, *chosen.message),
                   std::vector<std::string_view>(chosen.values.begin(),
                                                 chosen.values.end()));
}

void message_texts_disagree() { std::abort(); }

std::string fill_count(Language language, const CountedMessage& message,
                       unsigned long long count,
                       std::initializer_list<std::string_view> more) {
  const bool singular = row_of(language).singular(count);
  // A named local, since the list below holds only a view of it.
  const std::string number = std::to_string(count);
  std::vector<std::string_view> values = {number};
  values.insert(values.end(), more.begin(), more.end());
  const Message& chosen = singular ? message.one : message.other;
  return fill_list(text(language, chosen), values);
}

std::string number_in_prose(std::string_view number, Language language) {
  std::string out(number);
  for (char& c : out) {
    if (c == '.') c = row_of(language).decimal_mark;
  }
  return out;
}

}  // namespace text
