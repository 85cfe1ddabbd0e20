#include "driver/number_reader.h"

#include <cstdint>
#include <string>
#include <vector>

#include "channels/extended.h"

namespace driver {
namespace {

constexpr int kExponentDigitLimit = 500;

using channels::Extended;

// A positive value significand x 2^(exponent - 63), the significand's bit
// 63 set: the extended format's 64-bit significand with a wider exponent.
// The digits of a long word make an integer far beyond the extended range
// before the scale brings the value back; rounding to 64 bits does not
// depend on the exponent, so each step rounds as the extended format does.
struct Scaled {
  uint64_t significand;
  int64_t exponent;
};

constexpr uint16_t kUnitExponent = 0x3FFF;  // the extended format's bias

// One extended product or quotient, each operand taken in [1, 2).
Scaled multiply(Scaled a, Scaled b) {
  const Extended r = Extended{a.significand, kUnitExponent} *
                     Extended{b.significand, kUnitExponent};
  return {r.significand,
          a.exponent + b.exponent + r.sign_exponent - kUnitExponent};
}

Scaled divide(Scaled a, Scaled b) {
  const Extended r = Extended{a.significand, kUnitExponent} /
                     Extended{b.significand, kUnitExponent};
  return {r.significand,
          a.exponent - b.exponent + r.sign_exponent - kUnitExponent};
}

// The powers 10^(2^i), each rounded once to the 64-bit significand.
constexpr Scaled kBinaryPowersOfTen[] = {
    {0xA000000000000000u, 3},        // 10^1
    {0xC800000000000000u, 6},        // 10^2
    {0x9C40000000000000u, 13},       // 10^4
    {0xBEBC200000000000u, 26},       // 10^8
    {0x8E1BC9BF04000000u, 53},       // 10^16
    {0x9DC5ADA82B70B59Eu, 106},      // 10^32
    {0xC2781F49FFCFA6D5u, 212},      // 10^64
    {0x93BA47C980E98CE0u, 425},      // 10^128
    {0xAA7EEBFB9DF9DE8Eu, 850},      // 10^256
    {0xE319A0AEA60E91C7u, 1700},     // 10^512
    {0xC976758681750C17u, 3401},     // 10^1024
    {0x9E8B3B5DC53D5DE5u, 6803},     // 10^2048
    {0xC46052028A20979Bu, 13606},    // 10^4096
    {0x96A3A1D17FAF211Au, 27213},    // 10^8192
    {0xB1485471F16603B5u, 54426},    // 10^16384
    {0xF58A326A5783A74Au, 108852},   // 10^32768
    {0xEB81CF19F0160E7Fu, 217705},   // 10^65536
    {0xD8A7940BFE7769BDu, 435411},   // 10^131072
    {0xB75B3786BAAD6105u, 870823},   // 10^262144
    {0x835389E324B7C316u, 1741647},  // 10^524288
    {0x86BD34C256458F51u, 3483294},  // 10^1048576
};
constexpr int64_t kPowerLimit = int64_t{1} << 21;  // the table's reach

// 10^k for 0 <= k < kPowerLimit, as the product of the table's powers in
// increasing order, each product rounded.
Scaled power_of_ten(int64_t k) {
  Scaled result{uint64_t{1} << 63, 0};
  for (const Scaled& power : kBinaryPowersOfTen) {
    if (k == 0) break;
    if (k & 1) result = multiply(result, power);
    k >>= 1;
  }
  return result;
}

// Whether any bit of the limbs below position at is set.
bool any_bit_below(const std::vector<uint32_t>& limbs, int64_t at) {
  const size_t whole = static_cast<size_t>(at / 32);
  for (size_t j = 0; j < whole; ++j) {
    if (limbs[j] != 0) return true;
  }
  const int part = static_cast<int>(at % 32);
  return part != 0 && (limbs[whole] & ((uint32_t{1} << part) - 1)) != 0;
}

// The decimal digits as one integer, rounded once to 64 bits, halves to
// even. digits holds no leading zero and at least one digit.
Scaled integer_of(std::string_view digits) {
  // Little-endian 32-bit limbs, filled nine digits at a time.
  std::vector<uint32_t> limbs;
  size_t i = 0;
  while (i < digits.size()) {
    uint32_t chunk = 0;
    uint32_t scale = 1;
    for (int d = 0; d < 9 && i < digits.size(); ++d, ++i) {
      chunk = chunk * 10 + static_cast<uint32_t>(digits[i] - '0');
      scale *= 10;
    }
    uint64_t carry = chunk;
    for (uint32_t& limb : limbs) {
      const uint64_t v = uint64_t{limb} * scale + carry;
      limb = static_cast<uint32_t>(v);
      carry = v >> 32;
    }
    if (carry != 0) limbs.push_back(static_cast<uint32_t>(carry));
  }
  // The first digit is not zero, so the top limb is not either.
  int top_bits = 32;
  while ((limbs.back() >> (top_bits - 1)) == 0) --top_bits;
  const int64_t bits = int64_t(limbs.size() - 1) * 32 + top_bits;
  auto bit = [&](int64_t at) -> uint64_t {
    return at < 0 ? 0 : (limbs[size_t(at / 32)] >> (at % 32)) & 1;
  };
  uint64_t significand = 0;
  for (int64_t at = bits - 1; at >= bits - 64; --at) {
    significand = (significand << 1) | bit(at);
  }
  // Beyond 64 bits: the round bit, then whether any bit below it is set.
  const int64_t round_at = bits - 65;
  if (round_at >= 0 && bit(round_at) != 0 &&
      (any_bit_below(limbs, round_at) || (significand & 1) != 0)) {
    if (++significand == 0) return {uint64_t{1} << 63, bits};  // 2^bits
  }
  return {significand, bits - 1};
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

  // The value is the integer of digits times 10^decimal_exponent. Leading
  // zeros are no digits of it; every other digit is, however many.
  std::string digits;
  int64_t decimal_exponent = 0;
  size_t mantissa_bytes = 0;
  auto take_digit = [&](char c, bool after_separator) {
    if (c != '0' || !digits.empty()) digits += c;
    if (after_separator) --decimal_exponent;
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

  const double zero = negative ? -0.0 : 0.0;
  if (digits.empty()) return {NumberStatus::ok, zero};
  // The value lies in [10^(order - 1), 10^order). From 10^4933 on it is
  // beyond the extended range, below 10^-340 it rounds to a zero double,
  // whatever the roundings on the way: neither needs the digits' integer.
  const int64_t order = static_cast<int64_t>(digits.size()) + decimal_exponent;
  if (order > 4933) return not_a_number;
  if (order < -340) return {NumberStatus::ok, zero};
  const int64_t scale =
      decimal_exponent < 0 ? -decimal_exponent : decimal_exponent;
  // Only a word of millions of digits reaches beyond the table, and no
  // command line holds one.
  if (scale >= kPowerLimit) return not_a_number;
  const Scaled integer = integer_of(digits);
  const Scaled value = decimal_exponent >= 0
                           ? multiply(integer, power_of_ten(scale))
                           : divide(integer, power_of_ten(scale));
  constexpr int64_t kMaxExponent = 0x7FFE - kUnitExponent;
  if (value.exponent > kMaxExponent) return not_a_number;
  const Extended magnitude{
      value.significand, static_cast<uint16_t>(value.exponent + kUnitExponent)};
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
