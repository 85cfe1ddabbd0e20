#include "driver/number_reader.h"

#include <cmath>
#include <cstdint>

namespace driver {
namespace {

// 19 decimal digits always fit the 64-bit significand exactly.
constexpr int kMaxSignificantDigits = 19;
constexpr int kExponentDigitLimit = 500;

// Correctly rounded powers 10^(2^i); the compiler converts the literals.
constexpr long double kBinaryPowersOfTen[] = {
    1e1L,   1e2L,   1e4L,   1e8L,    1e16L,   1e32L,   1e64L,
    1e128L, 1e256L, 1e512L, 1e1024L, 1e2048L, 1e4096L,
};

long double power_of_ten(int64_t k) {
  long double result = 1.0L;
  for (long double power : kBinaryPowersOfTen) {
    if (k == 0) break;
    if (k & 1) result *= power;
    k >>= 1;
  }
  // Beyond 10^8191 the extended range is long gone.
  return k == 0 ? result : HUGE_VALL;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool needs_decimal_separator(std::string_view word) {
  for (const char c : word) {
    if (!is_digit(c) && c != '+' && c != '-' && c != 'e' && c != 'E' &&
        c != ' ') {
      return true;
    }
  }
  return false;
}

NumberResult read_number(std::string_view word, char decimal_separator) {
  const NumberResult not_a_number{NumberStatus::not_a_number, 0.0};
  size_t i = 0;
  const size_t n = word.size();
  while (i < n && word[i] == ' ') ++i;

  bool negative = false;
  if (i < n && (word[i] == '+' || word[i] == '-')) {
    negative = word[i] == '-';
    ++i;
  }

  // The value is significand * 10^decimal_exponent; digits past the 19th
  // significant one are dropped (only their count matters).
  uint64_t significand = 0;
  int significant_digits = 0;
  int64_t decimal_exponent = 0;
  size_t mantissa_bytes = 0;

  auto take_digit = [&](char c, bool after_separator) {
    if (significant_digits < kMaxSignificantDigits) {
      significand = significand * 10 + static_cast<uint64_t>(c - '0');
      if (significand != 0) ++significant_digits;
      if (after_separator) --decimal_exponent;
    } else if (!after_separator) {
      ++decimal_exponent;
    }
  };

  for (; i < n && is_digit(word[i]); ++i, ++mantissa_bytes) {
    take_digit(word[i], false);
  }
  if (i < n && word[i] == decimal_separator) {
    ++i;
    ++mantissa_bytes;
    for (; i < n && is_digit(word[i]); ++i) take_digit(word[i], true);
  }
  if (mantissa_bytes == 0) return not_a_number;

  if (i < n && (word[i] == 'e' || word[i] == 'E')) {
    ++i;
    bool exponent_negative = false;
    if (i < n && (word[i] == '+' || word[i] == '-')) {
      exponent_negative = word[i] == '-';
      ++i;
    }
    int64_t exponent = 0;
    // A digit met once the exponent has reached the limit stays unread.
    for (; i < n && is_digit(word[i]) && exponent < kExponentDigitLimit; ++i) {
      exponent = exponent * 10 + (word[i] - '0');
    }
    decimal_exponent += exponent_negative ? -exponent : exponent;
  }

  while (i < n && word[i] == ' ') ++i;
  if (i != n) return not_a_number;

  long double magnitude = 0.0L;
  if (significand != 0) {
    const auto digits = static_cast<long double>(significand);
    magnitude = decimal_exponent >= 0
                    ? digits * power_of_ten(decimal_exponent)
                    : digits / power_of_ten(-decimal_exponent);
  }
  if (std::isinf(magnitude)) return not_a_number;
  // Halfway between the largest double and 2^1024: from there on the
  // nearest double would be infinity. Checked before the conversion, which
  // is not defined for a value out of range.
  constexpr long double kDoubleOverflow = 0x1.fffffffffffff8p1023L;
  if (magnitude >= kDoubleOverflow) return {NumberStatus::overflow, 0.0};
  const auto rounded = static_cast<double>(magnitude);
  return {NumberStatus::ok, negative ? -rounded : rounded};
}

}  // namespace driver
