/*
 * Converts Windows-1252 bytes to UTF-8 and measures the character at the front of a UTF-8 text.
 * The conversion turns each byte into one 16-bit unit, by table for 0x80 to 0x9F and unchanged
 * elsewhere, then encodes it in one to three bytes.
 */
#include "text/encoding.h"

#include <cstdint>

namespace text {
namespace {

// Windows-1252 0x80 to 0x9F; the rest of the upper half is Latin-1.
constexpr char16_t k1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178,
};

// 1252 has nothing beyond the Basic Multilingual Plane.
void append_utf8(std::string& out, char16_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // The euro sign, 0x20AC, becomes E2 82 AC.
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string utf8_from_1252(std::string_view text) {
  std::string out;
  for (char byte : text) {
    // Where char is signed, 0xE9 would be negative without this cast and be encoded as another
    // character.
    const auto b = static_cast<uint8_t>(byte);
    append_utf8(out, b >= 0x80 && b < 0xA0 ? k1252High[b - 0x80] : b);
  }
  return out;
}

Utf8Start utf8_start(std::string_view text) {
  Utf8Start start;
  if (text.empty()) return start;
  const auto byte = [&](size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  const unsigned lead = byte(0);
  size_t length;
  unsigned low = 0x80, high = 0xBF;  // the second byte's bounds
  if (lead < 0x80) {
    length = 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // A lower second byte after E0 would be an overlong form; a higher one after ED, a surrogate.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return start;
  }
  for (size_t i = 1; i < length; ++i) {
    // Tested before the byte is read: for E2 82 alone, i reaches 2, so cut is 2 and length stays
    // 0. A wrong byte met earlier leaves both 0.
    if (i == text.size()) {
      start.cut = i;
      return start;
    }
    if (byte(i) < (i == 1 ? low : 0x80) || byte(i) > (i == 1 ? high : 0xBF)) {
      return start;
    }
  }
  start.length = length;
  return start;
}

}  // namespace text
