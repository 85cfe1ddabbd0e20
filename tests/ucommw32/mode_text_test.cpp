/*
 * Checks how a port mode text is read into optional fields. A field the text names is set, one it
 * leaves out stays without a value, and a single item that cannot be read yields no mode at all.
 */
#include "ucommw32/mode_text.h"

#include <gtest/gtest.h>

namespace ucommw32 {
namespace {

TEST(ParseModeText, ReadsTheDriversAndTheDefaultText) {
  const auto driver = parse_mode_text("baud=9600 parity=n data=8 stop=1");
  // Ends the test when nothing was read, since the lines below dereference the optional.
  ASSERT_TRUE(driver.has_value());
  EXPECT_EQ(driver->baud, 9600u);
  EXPECT_EQ(driver->parity, Parity::none);
  EXPECT_EQ(driver->data_bits, 8);
  EXPECT_EQ(driver->stop_bits, StopBits::one);

  const auto fallback = parse_mode_text("baud=1200 parity=e data=7 stop=1");
  ASSERT_TRUE(fallback.has_value());
  EXPECT_EQ(fallback->baud, 1200u);
  EXPECT_EQ(fallback->parity, Parity::even);
  EXPECT_EQ(fallback->data_bits, 7);
}

TEST(ParseModeText, LeavesUnnamedFieldsAlone) {
  const auto mode = parse_mode_text("PARITY=O stop=1.5");
  ASSERT_TRUE(mode.has_value());
  EXPECT_FALSE(mode->baud.has_value());
  EXPECT_FALSE(mode->data_bits.has_value());
  EXPECT_EQ(mode->parity, Parity::odd);
  EXPECT_EQ(mode->stop_bits, StopBits::one_and_half);
  EXPECT_EQ(parse_mode_text("parity=m")->parity, Parity::mark);
  EXPECT_EQ(parse_mode_text("parity=s")->parity, Parity::space);
}

TEST(ParseModeText, RefusesWhatItCannotRead) {
  // Form and value both count: baud=9601 is a number yet refused, and a comma does not separate
  // items.
  for (const char* text :
       {"", "   ", "baud=9601", "baud=", "parity=x", "data=4", "data=9",
        "stop=3", "speed=9600", "baud 9600", "baud=9600,parity=n"}) {
    EXPECT_FALSE(parse_mode_text(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace ucommw32
