/*
 * Splits prose into words, then lays the words on lines by counting columns. A space that must not
 * become a line end is kept inside a word, so the layout step needs no language rule of its own.
 * The overload for whole prose sends each source line through both steps separately.
 */
#include "text/wrap.h"

namespace text {
namespace {

bool starts_with_any(std::string_view word, const char* const* marks) {
  // The list must end in nullptr, which is what stops this loop.
  for (; *marks != nullptr; ++marks) {
    const std::string_view mark = *marks;
    if (word.substr(0, mark.size()) == mark) return true;
  }
  return false;
}

bool ends_with(std::string_view word, std::string_view end) {
  return word.size() >= end.size() &&
         word.substr(word.size() - end.size()) == end;
}

// What French sets after a space that must not become a line break.
constexpr const char* kAfterSpace[] = {";", ":", "!", "?", "»", nullptr};
constexpr std::string_view kOpeningQuote = "«";

// "5", "(30", "0,5": a number stays with what it counts ("5 bytes"), as
// French sets a fixed space after it.
bool is_number(std::string_view word) {
  if (!word.empty() && word[0] == '(') word.remove_prefix(1);
  if (word.empty()) return false;
  for (const char c : word) {
    if ((c < '0' || c > '9') && c != '.' && c != ',') return false;
  }
  // "30)" and "5," are refused, so a number that closes a phrase does not hold the next word.
  return word[0] >= '0' && word[0] <= '9' && word.back() >= '0' &&
         word.back() <= '9';
}

}  // namespace

size_t columns(std::string_view text) {
  size_t count = 0;
  for (const char c : text) {
    // "é" is the bytes C3 A9: C3 counts, A9 does not.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::vector<std::string> words_of(std::string_view line) {
  std::vector<std::string> words;
  bool glue_next = false;
  size_t start = 0;
  while (start <= line.size()) {
    size_t end = line.find(' ', start);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view word = line.substr(start, end - start);
    start = end + 1;
    // Runs of spaces collapse here, and a pending glue_next survives them.
    if (word.empty()) continue;
    if (!words.empty() && (glue_next || starts_with_any(word, kAfterSpace))) {
      words.back() += ' ';
      words.back() += word;
    } else {
      words.emplace_back(word);
    }
    // Set anew for each word, so "5 000 octets" chains into a single word.
    glue_next = ends_with(word, kOpeningQuote) || is_number(word);
  }
  return words;
}

std::string wrap(const std::vector<std::string>& words, size_t width,
                 size_t first, size_t indent) {
  std::string out;
  size_t column = first;
  for (size_t i = 0; i < words.size(); ++i) {
    const size_t size = columns(words[i]);
    // The 1 is the joining space: at width 10 and column 6, a word of 3 fits and one of 4 moves
    // down. The first word never moves, even when it is too wide.
    if (i > 0 && column + 1 + size > width) {
      out += '\n';
      out.append(indent, ' ');
      column = indent;
    } else if (i > 0) {
      out += ' ';
      ++column;
    }
    out += words[i];
    column += size;
  }
  return out;
}

std::string wrap(std::string_view prose, size_t width, size_t first,
                 size_t indent) {
  std::string out;
  size_t start = 0;
  while (start <= prose.size()) {
    const size_t end = prose.find('\n', start);
    const std::string_view line = prose.substr(
        start,
        end == std::string_view::npos ? std::string_view::npos : end - start);
    // Blank lines get no trailing spaces, and the first line is already at its column.
    if (start > 0) out.append(line.empty() ? 0 : indent, ' ');
    out += wrap(words_of(line), width, start == 0 ? first : indent, indent);
    if (end == std::string_view::npos) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

}  // namespace text
