/*
 * Holds read_number to its grammar, its rounding and its limits. A table of words drives one
 * parameterised test, which compares the value only where the expected status is ok. The other
 * tests build words at run time: very long ones, doubles written by channels::format_real and read
 * back, and short random ones read with both separators. The random ones also tie
 * needs_decimal_separator to read_number: a word it says no to must read the same either way.
 */
#include "driver/number_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "channels/format_real.h"
#include "tests/common/extended_precision.h"

namespace driver {
namespace {

struct ReadCase {
  const char* word;
  char separator;
  NumberStatus status;
  double value;
};

class ReadNumber : public ExtendedPrecisionTestWithParam<ReadCase> {};

TEST_P(ReadNumber, FollowsTheGrammar) {
  const ReadCase& c = GetParam();
  const NumberResult result = read_number(c.word, c.separator);
  ASSERT_EQ(result.status, c.status) << "word: " << c.word;
  if (c.status == NumberStatus::ok) {
    EXPECT_EQ(result.value, c.value) << "word: " << c.word;
    // 0.0 and -0.0 compare equal, so without this check "-0" and "-." could lose their minus
    // unnoticed.
    EXPECT_EQ(std::signbit(result.value), std::signbit(c.value));
  }
}

constexpr auto ok = NumberStatus::ok;
constexpr auto bad = NumberStatus::not_a_number;
constexpr auto overflow = NumberStatus::overflow;

// In 1e4999 the exponent stands at 499 before its last digit, so that digit is taken and the value
// falls outside the extended range. In 1e5000 it is already 500, so the last 0 is left over and
// spoils the word; 1e-5000 fails the same way, however small its value would be. 1e0500 passes
// this rule, as 050 is still only 50.
INSTANTIATE_TEST_SUITE_P(
    Grammar, ReadNumber,
    testing::Values(
        ReadCase{"0", '.', ok, 0.0}, ReadCase{"2.5", '.', ok, 2.5},
        ReadCase{"+7", '.', ok, 7.0}, ReadCase{"-0.5", '.', ok, -0.5},
        ReadCase{"7e-1", '.', ok, 0.7}, ReadCase{"1e", '.', ok, 1.0},
        ReadCase{"1E+2", '.', ok, 100.0}, ReadCase{"1e-", '.', ok, 1.0},
        ReadCase{".", '.', ok, 0.0}, ReadCase{"-.", '.', ok, -0.0},
        ReadCase{".5", '.', ok, 0.5}, ReadCase{"5.", '.', ok, 5.0},
        ReadCase{"-0", '.', ok, -0.0}, ReadCase{"  12  ", '.', ok, 12.0},
        ReadCase{"4294967297", '.', ok, 4294967297.0},
        ReadCase{"1e19", '.', ok, 1e19},
        ReadCase{"00000000000000000000000012.5", '.', ok, 12.5},
        // Only the locale's separator is a separator.
        ReadCase{"1,5", ',', ok, 1.5}, ReadCase{"1.5", ',', bad, 0},
        ReadCase{"1,5", '.', bad, 0}, ReadCase{",", ',', ok, 0.0},
        // Not numbers.
        ReadCase{"", '.', bad, 0}, ReadCase{" ", '.', bad, 0},
        ReadCase{"+", '.', bad, 0}, ReadCase{"-", '.', bad, 0},
        ReadCase{"e5", '.', bad, 0}, ReadCase{".e5", '.', ok, 0.0},
        ReadCase{"abc", '.', bad, 0}, ReadCase{"1 2", '.', bad, 0},
        ReadCase{"\t1", '.', bad, 0}, ReadCase{"1\t", '.', bad, 0},
        ReadCase{"0x10", '.', bad, 0}, ReadCase{"inf", '.', bad, 0},
        ReadCase{"nan", '.', bad, 0}, ReadCase{"INF", '.', bad, 0},
        ReadCase{"1e5e", '.', bad, 0}, ReadCase{"--1", '.', bad, 0},
        ReadCase{"1..", '.', bad, 0}, ReadCase{"1_000", '.', bad, 0},
        // The exponent takes digits only while it is below 500.
        ReadCase{"1e499", '.', overflow, 0},
        ReadCase{"1e500", '.', overflow, 0},
        ReadCase{"1e999", '.', overflow, 0}, ReadCase{"1e4999", '.', bad, 0},
        ReadCase{"1e5000", '.', bad, 0}, ReadCase{"1e0500", '.', overflow, 0},
        ReadCase{"1e-5000", '.', bad, 0}, ReadCase{"1e-999", '.', ok, 0.0},
        ReadCase{"-1e999", '.', overflow, 0},
        // Around the ends of the double range.
        ReadCase{"1.7976931348623157e308", '.', ok,
                 std::numeric_limits<double>::max()},
        ReadCase{"1.8e308", '.', overflow, 0},
        // Up to halfway to 2^1024 a value rounds down to the largest double.
        ReadCase{"1.7976931348623158e308", '.', ok,
                 std::numeric_limits<double>::max()},
        ReadCase{"1.79769313486231581e308", '.', overflow, 0},
        ReadCase{"4.9406564584124654e-324", '.', ok,
                 std::numeric_limits<double>::denorm_min()},
        ReadCase{"2e-324", '.', ok, 0.0},
        ReadCase{"2.2250738585072014e-308", '.', ok,
                 std::numeric_limits<double>::min()},
        // Every digit counts: the 19 first alone would put this word below
        // the halfway point under 3.5; all of them, rounded once to 64 bits,
        // put it on that point, which goes to the even 3.5.
        ReadCase{"3.49999999999999977796", '.', ok, 3.5},
        ReadCase{"3,49999999999999977796", ',', ok, 3.5},
        ReadCase{"3.499999999999999777", '.', ok, 3.4999999999999996},
        ReadCase{"349999999999999977796e-20", '.', ok, 3.5},
        // Beyond the extended range is not a number, however it is written.
        ReadCase{"1e4933", '.', bad, 0}, ReadCase{"1e4932", '.', overflow, 0}));

using ReadNumberProperties = ExtendedPrecisionTest;

TEST_F(ReadNumberProperties, TakesLongWordsWithoutLosingTheirScale) {
  EXPECT_EQ(read_number("1" + std::string(300, '0'), '.').value, 1e300);
  EXPECT_EQ(read_number("0." + std::string(300, '0') + "1", '.').value, 1e-301);
  // 10^131072 is past the extended range, so the status is not_a_number and not overflow. A value
  // as far below 1 is no failure of that kind: it reads as 0.0.
  EXPECT_EQ(read_number("1" + std::string(131072, '0'), '.').status, bad);
  EXPECT_EQ(read_number(std::string(131072, '9'), '.').status, bad);
  EXPECT_EQ(read_number("0." + std::string(131072, '0') + "1", '.').value, 0.0);
  EXPECT_EQ(read_number(std::string(131072, 'x'), '.').status, bad);
  // A command line's worth of significant digits, every one of them read.
  EXPECT_EQ(read_number("0." + std::string(131000, '3'), '.').value, 1.0 / 3);
  EXPECT_EQ(read_number("0." + std::string(131000, '9'), '.').value, 1.0);
  // The nines alone are far past the largest double, and e-4000 brings them to just under 1. The
  // range must therefore be judged with the exponent applied, not on the digits.
  EXPECT_EQ(read_number(std::string(4000, '9') + "e-4000", '.').value, 1.0);
}

TEST_F(ReadNumberProperties, ReadsBackEveryFormattedDouble) {
  // The fixed seed repeats the same doubles in each run. Raw 64-bit patterns reach tiny and huge
  // exponents alike.
  std::mt19937_64 random(2730);
  for (int i = 0; i < 200000; ++i) {
    uint64_t bits = random();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    if (!std::isfinite(x)) continue;
    for (char separator : {'.', ','}) {
      const std::string text = channels::format_real(x, separator);
      const NumberResult back = read_number(text, separator);
      ASSERT_EQ(back.status, NumberStatus::ok) << text;
      // The equality is exact: the text must carry enough digits to lead back to the very same
      // double.
      ASSERT_EQ(back.value, x == 0 ? 0.0 : x) << text;
    }
  }
}

// The run looks the separator up only for words that need it: every other
// word must read alike whatever the separator.
TEST_F(ReadNumberProperties,
       ReadsWordsWithoutSeparatorBytesAlikeWithAnySeparator) {
  constexpr char kAlphabet[] = "0123456789+-eE .,x";
  std::mt19937 random(12);
  for (int i = 0; i < 100000; ++i) {
    std::string word(random() % 8, ' ');
    for (char& c : word) c = kAlphabet[random() % (sizeof kAlphabet - 1)];
    const NumberResult point = read_number(word, '.');
    const NumberResult comma = read_number(word, ',');
    // Comparing bits tells -0.0 from 0.0, and holds the value left by a failed read to agree too.
    const bool alike =
        point.status == comma.status &&
        std::memcmp(&point.value, &comma.value, sizeof point.value) == 0;
    // The rule runs one way. "1.5" is ok with a point and bad with a comma, so it must be flagged;
    // "abc" is bad with both and may be flagged all the same.
    if (!needs_decimal_separator(word)) {
      ASSERT_TRUE(alike) << "word: '" << word << "'";
    }
  }
  EXPECT_FALSE(needs_decimal_separator(" +12e-3 "));
  EXPECT_FALSE(needs_decimal_separator(""));
  EXPECT_TRUE(needs_decimal_separator("1.5"));
  EXPECT_TRUE(needs_decimal_separator("1,5"));
  EXPECT_TRUE(needs_decimal_separator("abc"));
  // The length 2 keeps the NUL in the word; from the literal alone the string would end after the
  // 1.
  EXPECT_TRUE(needs_decimal_separator(std::string("1\0", 2)));
}

}  // namespace
}  // namespace driver
