// UTF-8 to and from the UTF-16 of Windows' wide calls; Windows only, by the
// system's own conversions.
#ifndef TEXT_WIDE_H_
#define TEXT_WIDE_H_

#include <string>
#include <string_view>

namespace text {

/// UTF-8 as UTF-16 code units; a malformed sequence becomes U+FFFD.
std::u16string utf16_from_utf8(std::string_view text);

/// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8_from_utf16(std::u16string_view text);

}  // namespace text

#endif  // TEXT_WIDE_H_
