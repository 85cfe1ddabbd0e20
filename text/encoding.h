// Conversions between the driver's Windows-1252 texts, the companions'
// UTF-8 and the UTF-16 of Windows.
#ifndef TEXT_ENCODING_H_
#define TEXT_ENCODING_H_

#include <string>
#include <string_view>

namespace text {

/// A Windows-1252 text in UTF-8; the five bytes 1252 leaves undefined
/// become U+FFFD.
std::string utf8_from_1252(std::string_view text);

/// UTF-8 as UTF-16 code units; a malformed sequence becomes U+FFFD.
std::u16string utf16_from_utf8(std::string_view text);

/// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8_from_utf16(std::u16string_view text);

}  // namespace text

#endif  // TEXT_ENCODING_H_
