// The driver's Windows-1252 texts in the companions' UTF-8.
#ifndef TEXT_ENCODING_H_
#define TEXT_ENCODING_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

/// A Windows-1252 text in UTF-8; the five bytes 1252 leaves undefined
/// become U+FFFD.
std::string utf8_from_1252(std::string_view text);

/// The character a UTF-8 text starts with.
struct Utf8Start {
  size_t length = 0;  // its bytes; 0 when they are no character
  size_t cut = 0;     // when the text ends inside one: the bytes it has
};

/// Well-formed as Unicode defines it: no overlong form, no surrogate,
/// nothing above U+10FFFF. A character the text's end cuts short has
/// length 0.
Utf8Start utf8_start(std::string_view text);

}  // namespace text

#endif  // TEXT_ENCODING_H_
