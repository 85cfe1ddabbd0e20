/*
 * Checks that a display encoded as a reply decodes to the same value, and that its word keeps the
 * sign and count. A few rows pin the exact bytes, since an encoder and decoder wrong in the same
 * way would still agree; a sweep then covers the counts 0 to 1999 with four divisors and both
 * signs.
 */
#include "meter/reply_encoder.h"

#include <gtest/gtest.h>

#include <string>

#include "meter/reply_decoder.h"

namespace meter {
namespace {

struct RoundTrip {
  RangeCode code;
  Display display;
  // The encoder writes 100 as hundreds digit 1, word 0x0021, though the decoder also accepts
  // 0x0141, which is ten tens.
  const char* reply;  // 5 bytes
  double value;
};

// Each row read both ways: the display encodes to the reply, and the reply
// decodes to the display's value.
constexpr RoundTrip kRoundTrips[] = {
    {0x01, {false, 1234, 1000}, "\x00\x01\x13\xCB\x00", 1.234},
    {0x01, {true, 1234, 1000}, "\x00\x01\x12\xCB\x00", -1.234},
    {0x00, {false, 567, 10}, "\x00\x00\xA9\xB9\x00", 56.7},
    {0x03, {false, 100, 1}, "\x00\x03\x21\x00\x00", 100.0},
    {0x02, {false, 1999, 100}, "\x00\x02\x67\x66\x00", 19.99},
    {0x42, {true, 0, 1}, "\x00\x42\x00\x00\x00", 0.0},
    {0xFF, {false, 0, 1000}, "\x00\xFF\x01\xC0\x00", 0.0},
};

TEST(ReplyEncoder, RoundTripsThroughTheDecoder) {
  for (const RoundTrip& row : kRoundTrips) {
    // The length is given because the replies start with a zero byte, where a C string would end.
    const std::string reply(row.reply, 5);
    EXPECT_EQ(encode_reply(row.code, row.display), reply) << row.value;
    const auto reading = decode_reply(reply);
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->range_code, row.code);
    EXPECT_EQ(reading->value, row.value);
    EXPECT_EQ(display_count(display_word(row.display)), row.display.count);
  }
}

TEST(ReplyEncoder, IsTheDecodersInverseOnEveryDisplay) {
  for (unsigned count = 0; count <= 1999; ++count) {
    for (unsigned divisor : {1u, 10u, 100u, 1000u}) {
      for (bool negative : {false, true}) {
        const Display display{negative, count, divisor};
        // Code 5 would not do here, as it scales the value by 1000 and ignores the sign.
        const auto reading = decode_reply(encode_reply(0x42, display));
        ASSERT_TRUE(reading.has_value());
        const double expected =
            (negative ? -1.0 : 1.0) * count / static_cast<double>(divisor);
        ASSERT_EQ(reading->value, count == 0 ? 0.0 : expected);
        // Comparing words also covers the sign bit at count 0, where both signs decode to +0.
        ASSERT_EQ(display_word(encode_reply(0x42, display)),
                  display_word(display));
        ASSERT_EQ(display_count(display_word(display)), count);
      }
    }
  }
}

}  // namespace
}  // namespace meter
