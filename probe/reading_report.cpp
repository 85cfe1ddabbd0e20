/*
 * Turns the raw bytes of one reply into facts that other code can put into words. interpret_reply
 * decodes the bytes and judges whether they make a plausible reading, while driver_answers decodes
 * the same bytes again and passes the result through the channel functions, one row per channel.
 * The two share no state and can be called in either order. A reply that does not decode still
 * gives a usable result from both.
 */
#include "probe/reading_report.h"

#include "channels/analog_inputs.h"
#include "driver/format_real.h"
#include "meter/meter.h"
#include "meter/range_table.h"
#include "meter/reply_decoder.h"
#include "probe/texts.h"
#include "text/encoding.h"

namespace probe {

using text::utf8_from_1252;

namespace {

// The display count with the decimal point where the divisor puts it.
std::string display_text(unsigned count, int divisor, bool negative) {
  // A divisor of 1000 gives 3 decimals. A count of 5 is then padded to "0005" and the point goes
  // in at index 1, for "0.005"; a divisor of 1 adds no point.
  int decimals = 0;
  for (int d = divisor; d > 1; d /= 10) ++decimals;
  std::string digits = std::to_string(count);
  // The test is <= and not <, so that a count with exactly as many digits as decimals still gets a
  // zero before the point: 234 with 3 decimals becomes "0.234".
  if (digits.size() <= static_cast<size_t>(decimals)) {
    digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
  }
  if (decimals > 0) {
    digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
  }
  return negative ? "-" + digits : digits;
}

}  // namespace

ReplyMeaning interpret_reply(std::string_view reply) {
  ReplyMeaning meaning;
  meaning.length = reply.size();
  // An exact match: a reply longer than a whole one is not complete either.
  meaning.complete = reply.size() == meter::kReplyBytes;
  const auto reading = meter::decode_reply(reply);
  // Length and completeness are already set here; the other fields keep their defaults, so nothing
  // undecoded can pass as plausible.
  if (!reading) return meaning;
  meaning.decoded = true;
  meaning.code = reading->range_code;
  meaning.value = reading->value;
  const uint16_t word = meter::display_word(reply);
  meaning.display =
      display_text(meter::display_count(word), meter::display_divisor(word),
                   reading->value < 0);
  meaning.known_code = meter::is_meter_range(meaning.code);
  meaning.decimal_digits = meter::digits_are_decimal(word);
  // HOLD is the meter's own code, but the driver has no value for it.
  meaning.hold = meaning.complete && meaning.code == meter::kHold;
  meaning.plausible = meaning.complete && meaning.known_code &&
                      meaning.decimal_digits && !meaning.hold;
  return meaning;
}

std::string hex_bytes(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (char byte : bytes) {
    // Plain char may be signed, and a byte such as 0xCB would then give a negative index into
    // kDigits.
    const auto b = static_cast<unsigned char>(byte);
    if (!text.empty()) text += ' ';
    text += kDigits[b >> 4];
    text += kDigits[b & 0xF];
  }
  return text;
}

std::vector<DriverAnswer> driver_answers(std::string_view reply,
                                         char decimal_separator) {
  // As the channel operations take their reading: the range code from the
  // reply's second byte, no value when the reply did not decode.
  const auto reading = meter::decode_reply(reply);
  std::vector<DriverAnswer> answers;
  for (int channel = 0; channel < channels::kIntegerChannels; ++channel) {
    const int32_t value =
        reading ? channels::integer_channel_value(reading->range_code, channel,
                                                  reading->value)
                : channels::no_reading;
    const char* name =
        reading ? channels::integer_channel_name(reading->range_code, channel)
                : "";
    // Whether a channel is served comes from its scale, not from its value, because a true reading
    // can equal the driver's "no value" number. true_777_words relies on this flag.
    answers.push_back({"ea " + std::to_string(channel), std::to_string(value),
                       utf8_from_1252(name),
                       reading && channels::integer_channel_scale(
                                      reading->range_code, channel) !=
                                      channels::IntegerScale::no});
  }
  for (int channel = 0; channel < channels::kRealChannels; ++channel) {
    const double value = reading
                             ? channels::real_channel_value(
                                   reading->range_code, channel, reading->value)
                             : channels::no_reading_real;
    const char* name =
        reading ? channels::real_channel_name(reading->range_code, channel)
                : "";
    answers.push_back(
        {"ead " + std::to_string(channel),
         driver::format_real(value, decimal_separator), utf8_from_1252(name),
         reading &&
             channels::real_channel_scale(reading->range_code, channel) !=
                 channels::RealScale::no});
  }
  return answers;
}

}  // namespace probe
