/*
 * Checks which codes count as ranges of the meter, then the words and units given for a code.
 * Having an entry in the table is not enough to count: 0x43 is code 67, which has one and is still
 * refused.
 */
#include "meter/range_table.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "meter/range_words.h"

namespace meter {
namespace {

using text::Language;

TEST(RangeTable, HoldIsAMeterRangeButCode67IsNot) {
  EXPECT_TRUE(is_meter_range(0xFF));
  EXPECT_FALSE(is_meter_range(0x43));
  EXPECT_FALSE(is_meter_range(0x07));
  EXPECT_EQ(std::size(kRangeTable), 38u);  // the 37 ranges and code 67
}

TEST(RangeWords, BothLanguages) {
  EXPECT_EQ(range_in_words(0x01, Language::en), "DC voltage, 2 V range");
  EXPECT_EQ(range_in_words(0x01, Language::fr),
            "tension continue, calibre 2 V");
  EXPECT_EQ(range_in_words(0x42, Language::fr),
            "temp\u00E9rature, calibre 200 \u00B0C");
  EXPECT_EQ(range_in_words(0x06, Language::en), "Diode test");
  EXPECT_EQ(range_in_words(0x07, Language::fr),
            "code inconnu de ce multim\u00E8tre");
  // Display and value units differ for this code because decoding multiplies by 1000: 12.34 on the
  // display is the value 12340.
  EXPECT_STREQ(display_unit(0x05), "kHz");
  EXPECT_STREQ(value_unit(0x05), "Hz");
  EXPECT_STREQ(display_unit(0x0A), "k\u03A9");
}

}  // namespace
}  // namespace meter
