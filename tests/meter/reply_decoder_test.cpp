/*
 * Pins how the bytes of a reply become a range code and a value, with one parameterised test run
 * over worked replies. The second byte is the code; the next two form a 16-bit word, low byte
 * first, that packs sign, digits and divisor. Replies too short to decode and the unpacking of the
 * digits are tested apart.
 */
#include "meter/reply_decoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/common/bytes.h"

namespace meter {
namespace {

struct DecodeCase {
  std::string reply;
  RangeCode code;
  double value;
};

class DecodeReply : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeReply, GivesCodeAndValue) {
  const auto reading = decode_reply(GetParam().reply);
  ASSERT_TRUE(reading.has_value());
  EXPECT_EQ(reading->range_code, GetParam().code);
  // Exact equality demands a correctly rounded result: 1234 / 1000 gives the double nearest 1.234,
  // while multiplying by 0.001 could miss it.
  EXPECT_EQ(reading->value, GetParam().value);
  // -0.0 compares equal to 0.0, so the sign needs its own check.
  EXPECT_EQ(std::signbit(reading->value), std::signbit(GetParam().value));
}

// Bytes 0x13 0xCB make the word 0xCB13: bit 0 set is plus, bit 1 is the thousand, and bits 2-5,
// 6-9 and 10-13 hold 2, 3 and 4, each digit's highest bit first. Bits 14 and 15, both set, select
// divisor 1000. A missing fourth byte counts as 0, so 0x0013 gives 1200 over 1.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, DecodeReply,
    testing::Values(
        DecodeCase{bytes({0x00, 0x01, 0x13, 0xCB, 0x00}), 1, 1.234},
        DecodeCase{bytes({0x00, 0x01, 0x12, 0xCB, 0x00}), 1, -1.234},
        DecodeCase{bytes({0x00, 0x00, 0xA9, 0xB9, 0x00}), 0, 56.7},
        DecodeCase{bytes({0x00, 0x05, 0x12, 0x4B, 0x00}), 5, 12340.0},
        DecodeCase{bytes({0x00, 0x00, 0x00, 0x00, 0x00}), 0, 0.0},
        DecodeCase{bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), 255, 2.665},
        DecodeCase{bytes({0x00, 0x03, 0x41, 0x01, 0x00}), 3, 100.0},
        DecodeCase{bytes({0x00, 0x01, 0x13, 0xCB}), 1, 1.234},
        DecodeCase{bytes({0x00, 0x01, 0x13}), 1, 1200.0},
        // Bytes 1 and 5 are not examined; a sixth is never looked at.
        DecodeCase{bytes({0x7F, 0x01, 0x13, 0xCB, 0x42, 0x99}), 1, 1.234},
        // Code 5 ignores its sign bit, every other code obeys it.
        DecodeCase{bytes({0x00, 0x05, 0x13, 0x4B, 0x00}), 5, 12340.0},
        DecodeCase{bytes({0x00, 0x07, 0x12, 0x4B, 0x00}), 7, -12.34},
        // A zero display with the sign bit 0 is +0, never -0.
        DecodeCase{bytes({0x00, 0x01, 0x00, 0x00, 0x00}), 1, 0.0},
        DecodeCase{bytes({0x00, 0x01, 0x00, 0xC0, 0x00}), 1, 0.0}));

TEST(DecodeReply, NeedsThreeBytes) {
  EXPECT_FALSE(decode_reply("").has_value());
  EXPECT_FALSE(decode_reply(bytes({0x00})).has_value());
  EXPECT_FALSE(decode_reply(bytes({0x00, 0x01})).has_value());
}

TEST(DisplayCount, TakesDigitsAboveNineAtTheirValue) {
  EXPECT_EQ(display_count(0x0141), 100u);   // tens digit 10
  EXPECT_EQ(display_count(0xFFFF), 2665u);  // every digit 15
  EXPECT_EQ(display_count(0x003C), 1500u);  // hundreds digit 15
}

}  // namespace
}  // namespace meter
