// The driver's Windows-1252 texts in the companions' UTF-8.
#ifndef TEXT_ENCODING_H_
#define TEXT_ENCODING_H_

#include <string>
#include <string_view>

namespace text {

/// A Windows-1252 text in UTF-8; the five bytes 1252 leaves undefined
/// become U+FFFD.
std::string utf8_from_1252(std::string_view text);

}  // namespace text

#endif  // TEXT_ENCODING_H_
