/*
 * Reads a display or raw bytes as typed by a person. Both parsers go through the text once and
 * give nothing at the first character that does not fit. The option table checks values with them,
 * and parse_options calls them again to convert the same text, so what they accept is what the
 * command line accepts.
 */
#include "sim/reply_text.h"

namespace sim {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<meter::Display> parse_display(std::string_view text) {
  meter::Display display;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    display.negative = text[0] == '-';
    text.remove_prefix(1);
  }
  int digits = 0;
  int after_point = -1;
  for (char c : text) {
    // A comma too, as French users write 12,5; one point at most, so that
    // a list is no display.
    if ((c == '.' || c == ',') && after_point < 0) {
      after_point = 0;
    } else if (c >= '0' && c <= '9') {
      display.count = display.count * 10 + static_cast<unsigned>(c - '0');
      ++digits;
      if (after_point >= 0) ++after_point;
    } else {
      return std::nullopt;
    }
  }
  // Leading zeros count as digits: "0.000" passes with 4, "00.000" does not.
  if (digits == 0 || digits > 4 || after_point > 3 || display.count > 1999) {
    return std::nullopt;
  }
  // "12,5" leaves after_point at 1, so count 125 and divisor 10; without a point it is still -1
  // and the divisor stays 1.
  for (int i = 0; i < after_point; ++i) display.divisor *= 10;
  return display;
}

std::optional<std::string> parse_hex_bytes(std::string_view text) {
  std::string bytes;
  int high = -1;
  for (char c : text) {
    if (c == ' ' || c == ',' || c == ':') {
      if (high >= 0) return std::nullopt;  // half a byte
      continue;
    }
    const int value = hex_value(c);
    if (value < 0) return std::nullopt;
    // high is -1 between bytes, otherwise the first digit waiting for its second.
    if (high < 0) {
      high = value;
    } else {
      bytes += static_cast<char>(high << 4 | value);
      high = -1;
    }
  }
  if (high >= 0) return std::nullopt;
  return bytes;
}

}  // namespace sim
