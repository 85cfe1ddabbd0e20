/*
 * Pins down the text format_real gives a double: up to eighteen significant digits, trailing zeros
 * dropped, and an exponent form for very large and very small magnitudes. One table of value and
 * text pairs drives two parameterized tests, so a row added to it is checked with a point and
 * again with a comma. Infinities and NaN have a plain test of their own.
 */
#include "channels/format_real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace channels {
namespace {

struct FormatCase {
  double value;
  const char* text;  // with "." as separator
};

class FormatReal : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatReal, WritesEighteenDigits) {
  EXPECT_EQ(format_real(GetParam().value, '.'), GetParam().text);
}

TEST_P(FormatReal, UsesTheGivenSeparator) {
  // The table holds only the point form, so the comma form is derived from it: "12.5" becomes
  // "12,5", while "777" stays as it is.
  std::string expected = GetParam().text;
  for (char& c : expected) {
    if (c == '.') c = ',';
  }
  EXPECT_EQ(format_real(GetParam().value, ','), expected);
}

// Neighbouring rows bracket the change of form: 1e17 fills eighteen digits and stays plain, 1e18
// would need nineteen and becomes "1E18"; 0.0001 stays plain, 0.00005 goes to E-5. Rows widened
// from a float show the single's own error, so 1.234f differs from 1.234 after the eighth digit.
INSTANTIATE_TEST_SUITE_P(
    WorkedValues, FormatReal,
    testing::Values(FormatCase{0.0, "0"}, FormatCase{-0.0, "0"},
                    FormatCase{777, "777"}, FormatCase{-777, "-777"},
                    FormatCase{1999, "1999"}, FormatCase{100, "100"},
                    FormatCase{0.5, "0.5"}, FormatCase{12.5, "12.5"},
                    FormatCase{-0.25, "-0.25"},
                    FormatCase{1.234, "1.23399999999999999"},
                    FormatCase{0.1, "0.100000000000000006"},
                    FormatCase{123.456, "123.456000000000003"},
                    FormatCase{273.15, "273.149999999999977"},
                    FormatCase{-0.001, "-0.00100000000000000002"},
                    FormatCase{0.0001, "0.000100000000000000005"},
                    FormatCase{0.00005, "5.00000000000000024E-5"},
                    FormatCase{0.000001, "9.99999999999999955E-7"},
                    FormatCase{1e17, "100000000000000000"},
                    FormatCase{1e18, "1E18"}, FormatCase{1e20, "1E20"},
                    FormatCase{double{1.234f}, "1.23399996757507324"},
                    FormatCase{double{273.15f}, "273.149993896484375"},
                    // The doubles next to powers of ten keep their own digits.
                    FormatCase{999999999999999872.0, "999999999999999872"},
                    FormatCase{9.9999999999999991e-5, "9.99999999999999912E-5"},
                    FormatCase{1e100, "1.00000000000000002E100"},
                    FormatCase{std::numeric_limits<double>::max(),
                               "1.79769313486231571E308"},
                    FormatCase{std::numeric_limits<double>::denorm_min(),
                               "4.94065645841246544E-324"},
                    FormatCase{-2147483648.0, "-2147483648"},
                    // 1 + 2^-18 has 19 digits, the last a 5: a true tie,
                    // rounded to the even 18th digit.
                    FormatCase{1.000003814697265625, "1.00000381469726562"},
                    FormatCase{1.000011444091796875, "1.00001144409179688"}));

// Infinity keeps its sign, unlike negative zero, which the table expects as a bare "0".
TEST(FormatReal, SpellsValuesNoChannelMakes) {
  EXPECT_EQ(format_real(std::numeric_limits<double>::infinity(), '.'), "INF");
  EXPECT_EQ(format_real(-std::numeric_limits<double>::infinity(), '.'), "-INF");
  EXPECT_EQ(format_real(std::nan(""), '.'), "NAN");
}

}  // namespace
}  // namespace channels
