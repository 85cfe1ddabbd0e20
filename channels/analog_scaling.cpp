/*
 * Turns a decoded value into a channel's result by following the steps of its formula row. Both
 * entry points widen v and share the steps before rounding. They part only afterwards, where the
 * integer path keeps 32 bits and the real path may skip rounding.
 */
#include "channels/analog_scaling.h"

#include "channels/extended.h"
#include "channels/rounding.h"

namespace channels {
namespace {

constexpr Extended kKelvinOffset = kExtendedKelvinOffset;
constexpr Extended k10 = kExtendedTen;
constexpr Extended k100 = kExtendedHundred;
constexpr Extended k1000 = kExtendedThousand;
constexpr uint32_t kOffset = 32768;

int32_t rounded(Extended x) { return low_32_bits(round_half_even(x)); }

int32_t plus_offset(int32_t n) {
  // Unsigned, because a signed sum past the top of int32 would be undefined instead of wrapping.
  return static_cast<int32_t>(static_cast<uint32_t>(n) + kOffset);
}

constexpr Extended kPowersOfTen[] = {k10, k100, k1000};

// The steps before the rounding, each one rounded at extended precision.
Extended unrounded(const Formula& f, Extended x) {
  if (f.kelvin) x = kKelvinOffset + x;
  if (f.power > 0) x = x * kPowersOfTen[f.power - 1];
  // Dividing keeps the constant exact, as 0.1 and 0.001 have no finite binary form; power -3 picks
  // index 2, which is 1000.
  if (f.power < 0) x = x / kPowersOfTen[-f.power - 1];
  return x;
}

}  // namespace

int32_t apply_integer_scale(IntegerScale scale, double v) {
  const Formula& f = formula(scale);
  if (!f.has_value) return no_reading;
  // + 32768 goes on the 32-bit value, wrapping.
  const int32_t n = rounded(unrounded(f, extended(v)));
  return f.offset ? plus_offset(n) : n;
}

double apply_real_scale(RealScale scale, double v) {
  const Formula& f = formula(scale);
  if (!f.has_value) return no_reading_real;
  const Extended x = unrounded(f, extended(v));
  if (!f.rounds) return to_double(x);
  // This sum is formed in 64 bits and does not wrap: 25.0 as kelvin_x10_o gives 2981.5, then the
  // even 2982, then 35750.
  return static_cast<double>(round_half_even(x) + (f.offset ? kOffset : 0));
}

}  // namespace channels
