// Prose on lines of a terminal's width. The help and the guides are
// written unwrapped; this puts their words on lines.
#ifndef TEXT_WRAP_H_
#define TEXT_WRAP_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace text {

/// Characters as a terminal shows them: UTF-8 continuation bytes take no
/// column.
size_t columns(std::string_view text);

/// The words of one line of prose, split at its spaces, except that ; : ! ?
/// and » stay with the word before them, « and a number with the word after
/// them, as French sets them: "port ; voir 5 octets" is the words "port ;",
/// "voir" and "5 octets".
std::vector<std::string> words_of(std::string_view line);

/// Words on lines of at most `width` columns, one space between them; the
/// first line starts at column `first`, the others after `indent` spaces.
/// A word wider than a line has a line of its own. No final line end.
std::string wrap(const std::vector<std::string>& words, size_t width,
                 size_t first = 0, size_t indent = 0);

/// Prose wrapped as above, each of its own lines (ended by \n, kept)
/// wrapped alone, so that a paragraph or a blank line stays where it is.
std::string wrap(std::string_view prose, size_t width, size_t first = 0,
                 size_t indent = 0);

}  // namespace text

#endif  // TEXT_WRAP_H_
