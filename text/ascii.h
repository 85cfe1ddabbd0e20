// UTF-8 text for a terminal that shows only ASCII (a POSIX locale that is
// not a UTF-8 one, LANG=C): each character as a reader would type it.
#ifndef TEXT_ASCII_H_
#define TEXT_ASCII_H_

#include <string>
#include <string_view>

namespace text {

/// The text in ASCII: a letter with an accent as the letter ("é" e, "Ç"
/// C), the units' signs spelled ("°" deg, "µ" u, "Ω" Ohm), the typographer's
/// marks as a keyboard's ("…" ..., "« »" ", "×" x, a no-break space a
/// space); any other character, and a byte of no character, as "?".
std::string ascii_from_utf8(std::string_view text);

}  // namespace text

#endif  // TEXT_ASCII_H_
