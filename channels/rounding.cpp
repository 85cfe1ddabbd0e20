#include "channels/rounding.h"

#include <cmath>

namespace channels {

int32_t low_32_bits(int64_t n) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(n)));
}

std::optional<int32_t> round_to_int32(double x) {
  constexpr double two_to_63 = 9223372036854775808.0;
  if (!(std::fabs(x) < two_to_63)) return std::nullopt;
  return low_32_bits(round_half_even(extended(x)));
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
