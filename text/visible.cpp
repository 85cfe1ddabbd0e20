#include "text/visible.h"

namespace text {
namespace {

// The length of the valid UTF-8 sequence at the start of `text` (not
// overlong, no surrogate, at most U+10FFFF), or 0.
size_t sequence_length(std::string_view text) {
  const auto byte = [&](size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  const unsigned lead = byte(0);
  size_t length;
  unsigned low = 0x80, high = 0xBF;  // the second byte's bounds
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

void escape(std::string& out, unsigned char byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out += "\\x";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0x0F];
}

}  // namespace

std::string visible(std::string_view outside) {
  std::string out;
  out.reserve(outside.size());
  while (!outside.empty()) {
    const unsigned char lead = static_cast<unsigned char>(outside[0]);
    const size_t length = sequence_length(outside);
    // C1 controls are the two-byte sequences C2 80 to C2 9F.
    const bool control = length == 0 ||
                         (length == 1 && (lead < 0x20 || lead == 0x7F)) ||
                         (length == 2 && lead == 0xC2 &&
                          static_cast<unsigned char>(outside[1]) <= 0x9F);
    const size_t taken = length == 0 ? 1 : length;
    if (control) {
      for (size_t i = 0; i < taken; ++i) {
        escape(out, static_cast<unsigned char>(outside[i]));
      }
    } else {
      out.append(outside.substr(0, taken));
    }
    outside.remove_prefix(taken);
  }
  return out;
}

}  // namespace text
