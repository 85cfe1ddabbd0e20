#include "channels/rounding.h"

#include <cmath>

namespace channels {

int64_t round_half_even(long double x) {
  // x - floor(x) is exact in the 64-bit significand for |x| < 2^63.
  const long double floor_x = std::floor(x);
  const long double fraction = x - floor_x;
  auto n = static_cast<int64_t>(floor_x);
  if (fraction > 0.5L || (fraction == 0.5L && (n & 1) != 0)) ++n;
  return n;
}

int32_t low_32_bits(int64_t n) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(n)));
}

std::optional<int32_t> round_to_int32(double x) {
  constexpr double two_to_63 = 9223372036854775808.0;
  if (!(std::fabs(x) < two_to_63)) return std::nullopt;
  return low_32_bits(round_half_even(x));
}

std::optional<float> round_to_single(double x) {
  // 2^128 - 2^103 is halfway between the largest single and 2^128: from
  // there on the nearest single would be infinity. Refuse before casting,
  // as a conversion out of range is not a defined operation.
  constexpr double overflow_threshold =
      340282356779733661637539395458142568448.0;
  if (std::fabs(x) >= overflow_threshold) return std::nullopt;
  return static_cast<float>(x);  // nearest, halves to even
}

}  // namespace channels
