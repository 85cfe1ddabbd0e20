// What a reply means, and its bytes and display as a person reads them.
#include "meter/reply_meaning.h"

#include <gtest/gtest.h>

#include "tests/common/bytes.h"

namespace meter {
namespace {

TEST(DisplayText, TheDecimalPointWhereTheDivisorPutsIt) {
  struct Case {
    unsigned count;
    int divisor;
    bool negative;
    const char* text;
  };
  // The zeros of the divisor set the number of decimals, and the count is padded to leave a digit
  // before the point: 5 over 1000 becomes 0005, then 0.005.
  const Case cases[] = {
      {1234, 1000, false, "1.234"}, {1234, 1000, true, "-1.234"},
      {5, 1000, false, "0.005"},    {0, 1000, false, "0.000"},
      {567, 10, false, "56.7"},     {1999, 1, false, "1999"},
      {0, 1, false, "0"},           {12, 100, true, "-0.12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(display_text(c.count, c.divisor, c.negative), c.text)
        << c.count << "/" << c.divisor;
  }
}

TEST(HexBytes, TwoUpperCaseDigitsABytesSpaceBetween) {
  EXPECT_EQ(hex_bytes(bytes({0, 0x01, 0x13, 0xCB, 0})), "00 01 13 CB 00");
  // A byte above 0x7F has to be widened as unsigned; where char is signed it would otherwise come
  // out as FFFFFFFF.
  EXPECT_EQ(hex_bytes("\xFF"), "FF");
  EXPECT_EQ(hex_bytes(""), "");
}

// The first four flags are conditions for plausible, and hold rules it out: the five-byte 0xFF row
// meets all four and still fails. Four bytes decode but are not complete, and hold then stays
// false despite the code. Two bytes do not decode at all, which leaves known_code false even
// though 0x01 is a known code.
TEST(InterpretReply, WhatMakesAReplyPlausible) {
  struct Case {
    std::string reply;
    bool decoded, complete, known_code, decimal_digits, hold, plausible;
  };
  const Case cases[] = {
      {bytes({0, 0x01, 0x13, 0xCB, 0}), true, true, true, true, false, true},
      // Tens digit 10: decodes, but no meter sends it.
      {bytes({0, 0x03, 0x41, 0x01, 0}), true, true, true, false, false, false},
      {bytes({0, 0x07, 0x13, 0xCB, 0}), true, true, false, true, false, false},
      {bytes({0, 0xFF, 0x13, 0xCB, 0}), true, true, true, true, true, false},
      // A HOLD code in a cut reply is a cut reply.
      {bytes({0, 0xFF, 0x13, 0xCB}), true, false, true, true, false, false},
      {bytes({0, 0x01}), false, false, false, false, false, false},
      {"", false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    const ReplyMeaning meaning = interpret_reply(c.reply);
    // The hex text labels each failure, and EXPECT carries on after one, so a wrong row shows all
    // of its wrong flags.
    const std::string bytes_read = hex_bytes(c.reply);
    EXPECT_EQ(meaning.length, c.reply.size()) << bytes_read;
    EXPECT_EQ(meaning.decoded, c.decoded) << bytes_read;
    EXPECT_EQ(meaning.complete, c.complete) << bytes_read;
    EXPECT_EQ(meaning.known_code, c.known_code) << bytes_read;
    EXPECT_EQ(meaning.decimal_digits, c.decimal_digits) << bytes_read;
    EXPECT_EQ(meaning.hold, c.hold) << bytes_read;
    EXPECT_EQ(meaning.plausible, c.plausible) << bytes_read;
  }
}

}  // namespace
}  // namespace meter
