/*
 * Judges a reply by decoding it and checking the result against the range table. The length facts
 * are set first and hold for any reply; the rest keeps its defaults unless the reply decodes. The
 * display text is built from the raw count, so a frequency stays in kHz digits.
 */
#include "meter/reply_meaning.h"

#include "meter/protocol.h"
#include "meter/range_table.h"
#include "meter/reply_decoder.h"

namespace meter {

std::string display_text(unsigned count, int divisor, bool negative) {
  int decimals = 0;
  for (int d = divisor; d > 1; d /= 10) ++decimals;
  std::string digits = std::to_string(count);
  // At least one digit must stand before the point: 12 over 100 has two decimals, so it is padded
  // to "012" and becomes "0.12".
  if (digits.size() <= static_cast<size_t>(decimals)) {
    digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
  }
  if (decimals > 0) {
    digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
  }
  return negative ? "-" + digits : digits;
}

ReplyMeaning interpret_reply(std::string_view reply) {
  ReplyMeaning meaning;
  meaning.length = reply.size();
  meaning.complete = reply.size() == kReplyBytes;
  const auto reading = decode_reply(reply);
  if (!reading) return meaning;
  meaning.decoded = true;
  meaning.code = reading->range_code;
  meaning.value = reading->value;
  const uint16_t word = display_word(reply);
  // The sign comes from the decoded value, so zero and frequency displays get no minus even when
  // the sign bit is clear.
  meaning.display = display_text(display_count(word), display_divisor(word),
                                 reading->value < 0);
  meaning.known_code = is_meter_range(meaning.code);
  meaning.decimal_digits = digits_are_decimal(word);
  // HOLD is the meter's own code, but the driver has no value for it.
  meaning.hold = meaning.complete && meaning.code == kHold;
  meaning.plausible = meaning.complete && meaning.known_code &&
                      meaning.decimal_digits && !meaning.hold;
  return meaning;
}

std::string hex_bytes(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (char byte : bytes) {
    // A plain char may be signed; a byte of 0x80 or more would then give a negative index.
    const auto b = static_cast<unsigned char>(byte);
    if (!text.empty()) text += ' ';
    text += kDigits[b >> 4];
    text += kDigits[b & 0xF];
  }
  return text;
}

}  // namespace meter
