#include "driver/number_reader.h"

#include <cstdint>

#include "channels/extended.h"

namespace driver {
namespace {

// 19 decimal digits always fit the 64-bit significand exactly.
constexpr int kMaxSignificantDigits = 19;
constexpr int kExponentDigitLimit = 500;

using channels::Extended;

// The powers 10^(2^i), each rounded once to the 64-bit significand.
constexpr Extended kBinaryPowersOfTen[] = {
    {0xA000000000000000u, 0x4002},  // 10^1
    {0xC800000000000000u, 0x4005},  // 10^2
    {0x9C40000000000000u, 0x400C},  // 10^4
    {0xBEBC200000000000u, 0x4019},  // 10^8
    {0x8E1BC9BF04000000u, 0x4034},  // 10^16
    {0x9DC5ADA82B70B59Eu, 0x4069},  // 10^32
    {0xC2781F49FFCFA6D5u, 0x40D3},  // 10^64
    {0x93BA47C980E98CE0u, 0x41A8},  // 10^128
    {0xAA7EEBFB9DF9DE8Eu, 0x4351},  // 10^256
    {0xE319A0AEA60E91C7u, 0x46A3},  // 10^512
    {0xC976758681750C17u, 0x4D48},  // 10^1024
    {0x9E8B3B5DC53D5DE5u, 0x5A92},  // 10^2048
    {0xC46052028A20979Bu, 0x7525},  // 10^4096
};

Extended power_of_ten(int64_t k) {
  Extended result = channels::extended(uint64_t{1});
  for (const Extended& power : kBinaryPowersOfTen) {
    if (k == 0) break;
    if (k & 1) result = result * power;
    k >>= 1;
  }
  // Beyond 10^8191 the extended range is long gone.
  return k == 0 ? result : channels::kExtendedInfinity;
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

  Extended magnitude = channels::extended(uint64_t{0});
  if (significand != 0) {
    const Extended digits = channels::extended(significand);
    magnitude = decimal_exponent >= 0
                    ? digits * power_of_ten(decimal_exponent)
                    : digits / power_of_ten(-decimal_exponent);
  }
  if (magnitude == channels::kExtendedInfinity) return not_a_number;
  // Halfway between the largest double and 2^1024: from there on the
  // nearest double would be infinity. Checked before the conversion, which
  // is not defined for a value out of range.
  constexpr Extended kDoubleOverflow{0xFFFFFFFFFFFFFC00u,
                                     0x43FE};  // (2 - 2^-53) x 2^1023
  if (magnitude >= kDoubleOverflow) return {NumberStatus::overflow, 0.0};
  const double rounded = channels::to_double(magnitude);
  return {NumberStatus::ok, negative ? -rounded : rounded};
}

}  // namespace driver
