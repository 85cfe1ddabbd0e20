/*
 * Cuts the line in one forward pass of a single index: skip separators and empty quote pairs, then
 * gather a word. Without a system line, argv is used instead; neither way returns an empty word.
 */
#include "driver/command_line.h"

namespace driver {
namespace {

bool is_separator(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 1 && byte <= 32;
}

}  // namespace

std::vector<std::string> split_command_line(std::string_view command_line) {
  const size_t end = command_line.find('\0');
  if (end != std::string_view::npos) command_line = command_line.substr(0, end);

  std::vector<std::string> words;
  size_t i = 0;
  const size_t n = command_line.size();
  for (;;) {
    // Repeats because separators may follow a skipped pair: in "" "" ea the first word is ea.
    for (;;) {
      while (i < n && is_separator(command_line[i])) ++i;
      if (i + 1 < n && command_line[i] == '"' && command_line[i + 1] == '"') {
        i += 2;
      } else {
        break;
      }
    }
    if (i >= n) break;

    std::string word;
    while (i < n && !is_separator(command_line[i])) {
      if (command_line[i] == '"') {
        // Quotes may open inside a word: a"b c"d gives ab cd. With no closing quote, the stretch
        // takes the rest of the line.
        const size_t close = command_line.find('"', i + 1);
        const size_t stop = close == std::string_view::npos ? n : close;
        word.append(command_line, i + 1, stop - i - 1);
        i = stop == n ? n : stop + 1;
      } else {
        word += command_line[i++];
      }
    }
    if (word.empty()) break;  // a lone quote at the very end
    words.push_back(std::move(word));
  }
  return words;
}

std::vector<std::string> words_from_argv(int argc, const char* const* argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) {
    if (argv[i] != nullptr && argv[i][0] != '\0') words.emplace_back(argv[i]);
  }
  return words;
}

std::vector<std::string> command_words(
    const std::optional<std::string>& system_line, int argc,
    const char* const* argv) {
  if (!system_line) return words_from_argv(argc, argv);
  std::vector<std::string> words = split_command_line(*system_line);
  // An empty line has no program name to drop, and erase needs an element.
  if (!words.empty()) words.erase(words.begin());
  return words;
}

}  // namespace driver
