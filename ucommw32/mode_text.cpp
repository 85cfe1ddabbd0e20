/*
 * Reads a line mode text item by item into optional fields. The parser cuts the text at spaces and
 * each item at its equals sign, then apply checks the value and fills the matching field. One bad
 * item rejects the whole text.
 */
#include "ucommw32/mode_text.h"

#include "ucommw32/ascii.h"

namespace ucommw32 {
namespace {

// A rate added here also needs a case in the POSIX layer's speed_of, which turns a rate it does
// not list into B9600.
constexpr uint32_t kBaudRates[] = {110,  300,   600,   1200,  2400,  4800,
                                   9600, 19200, 38400, 57600, 115200};

std::optional<uint32_t> parse_unsigned(std::string_view digits) {
  // Seven digits give at most 9999999, which fits 32 bits.
  if (digits.empty() || digits.size() > 7) return std::nullopt;
  uint32_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return value;
}

// Returns false for an unknown key or a refused value, and then leaves mode as it was.
bool apply(std::string_view key, std::string_view value, LineMode& mode) {
  if (equals_ignoring_case(key, "baud")) {
    const auto baud = parse_unsigned(value);
    if (!baud) return false;
    for (uint32_t rate : kBaudRates) {
      if (rate == *baud) {
        mode.baud = rate;
        return true;
      }
    }
    return false;
  }
  if (equals_ignoring_case(key, "parity")) {
    if (value.size() != 1) return false;
    switch (ascii_lower(value[0])) {
      case 'n': mode.parity = Parity::none; return true;
      case 'e': mode.parity = Parity::even; return true;
      case 'o': mode.parity = Parity::odd; return true;
      case 'm': mode.parity = Parity::mark; return true;
      case 's': mode.parity = Parity::space; return true;
    }
    return false;
  }
  if (equals_ignoring_case(key, "data")) {
    const auto bits = parse_unsigned(value);
    if (!bits || *bits < 5 || *bits > 8) return false;
    mode.data_bits = static_cast<int>(*bits);
    return true;
  }
  if (equals_ignoring_case(key, "stop")) {
    // Compared as text, so "1.0" and "02" are refused.
    if (value == "1")
      mode.stop_bits = StopBits::one;
    else if (value == "1.5")
      mode.stop_bits = StopBits::one_and_half;
    else if (value == "2")
      mode.stop_bits = StopBits::two;
    else
      return false;
    return true;
  }
  return false;
}

}  // namespace

std::optional<LineMode> parse_mode_text(std::string_view text) {
  // Filled locally, so "baud=9600 data=9" returns nothing rather than half a mode. A repeated key
  // takes its last value.
  LineMode mode;
  bool named_any = false;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    if (i == text.size()) break;
    size_t end = text.find(' ', i);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view item = text.substr(i, end - i);
    // Spaces around the sign are not allowed: "baud = 9600" yields the item "baud", which has
    // none.
    const size_t equals = item.find('=');
    if (equals == std::string_view::npos ||
        !apply(item.substr(0, equals), item.substr(equals + 1), mode)) {
      return std::nullopt;
    }
    named_any = true;
    i = end;
  }
  // Empty or all-space text counts as unreadable, not as a mode that names nothing.
  if (!named_any) return std::nullopt;
  return mode;
}

}  // namespace ucommw32
