// Replies as a person writes them on the virtual meter's command line.
#ifndef SIM_REPLY_TEXT_H_
#define SIM_REPLY_TEXT_H_

#include <optional>
#include <string>
#include <string_view>

#include "meter/reply_encoder.h"

namespace sim {

/// Reads a display as a meter shows it: "-1.234", "56.7", "56,7", "1999",
/// "0.000", with a point or a comma.
/// Nothing when it has more than 4 digits, more than 3 after the point, or
/// a count above 1999.
std::optional<meter::Display> parse_display(std::string_view text);

/// Reads bytes written in hexadecimal, with or without blanks between them:
/// "00 01 13 CB 00" or "000113CB00". Nothing when the text is not that.
std::optional<std::string> parse_hex_bytes(std::string_view text);

}  // namespace sim

#endif  // SIM_REPLY_TEXT_H_
