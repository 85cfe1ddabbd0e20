/*
 * Checks two parsers of typed text: one turns a display such as -1.234 into a sign, the count 1234
 * and the divisor 1000, the other turns hexadecimal text into bytes. Both give an empty optional
 * for text they refuse.
 */
#include "sim/reply_text.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

TEST(ParseDisplay, ReadsWhatTheMeterShows) {
  const auto display = parse_display("-1.234");
  ASSERT_TRUE(display.has_value());
  EXPECT_TRUE(display->negative);
  EXPECT_EQ(display->count, 1234u);
  EXPECT_EQ(display->divisor, 1000u);
  EXPECT_EQ(parse_display("1999")->divisor, 1u);
  EXPECT_EQ(parse_display("0.000")->count, 0u);
  EXPECT_EQ(parse_display("-1,234")->divisor, 1000u);
  // 2000 is one past the highest count, and a second mark is refused wherever it stands.
  for (const char* wrong : {"", "-", "2000", "1.2345", "1..2", "12a", "19999",
                            "1.234,0.567", "1,2,3", "1,2.3"}) {
    EXPECT_FALSE(parse_display(wrong).has_value()) << wrong;
  }
}

TEST(ParseHexBytes, TakesSpacedOrPackedBytes) {
  EXPECT_EQ(*parse_hex_bytes("00 01 13 CB 00"),
            std::string("\x00\x01\x13\xCB\x00", 5));
  EXPECT_EQ(*parse_hex_bytes("ff0a"), std::string("\xFF\x0A", 2));
  // Empty text is no mistake: it gives a string of no bytes, not an empty optional.
  EXPECT_EQ(*parse_hex_bytes(""), "");
  EXPECT_FALSE(parse_hex_bytes("0").has_value());
  EXPECT_FALSE(parse_hex_bytes("0 1").has_value());
  EXPECT_FALSE(parse_hex_bytes("zz").has_value());
}

}  // namespace
}  // namespace sim
