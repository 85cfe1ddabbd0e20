// Extended precision: a 64-bit significand with the x87's exponent range,
// every operation rounded once to nearest, halves to even.
//
// A value is held in the x87's 80-bit format (explicit integer bit, 15-bit
// exponent biased by 16383), so that both kinds of build hold the same bits.
// One implementation file per kind of CPU, chosen by the build: the x87's
// long double where there is one, integer arithmetic elsewhere
// (soft_extended.h). The operations are the channels' and the number
// reader's, and no more.
#ifndef CHANNELS_EXTENDED_H_
#define CHANNELS_EXTENDED_H_

#include <cstdint>

namespace channels {

struct Extended {
  uint64_t significand;    // the integer bit is bit 63
  uint16_t sign_exponent;  // the sign is bit 15
};

/// Widening, always exact.
Extended extended(double v);
Extended extended(uint64_t n);

Extended operator*(Extended a, Extended b);
Extended operator/(Extended a, Extended b);
Extended operator+(Extended a, Extended b);

/// The nearest double, halves to even: infinity beyond the double range,
/// a subnormal or zero below it.
double to_double(Extended x);

/// The nearest integer, halves to even; |x| must be below 2^63. Just below,
/// where the nearest is 2^63 itself, it wraps to the lowest int64.
int64_t round_half_even(Extended x);

/// Ordered comparisons: false when either side is not a number.
bool operator<(Extended a, Extended b);
bool operator==(Extended a, Extended b);
inline bool operator>(Extended a, Extended b) { return b < a; }
inline bool operator>=(Extended a, Extended b) { return b < a || a == b; }

constexpr Extended kExtendedInfinity{0x8000000000000000u, 0x7FFF};
constexpr Extended kExtendedHalf{0x8000000000000000u, 0x3FFE};
constexpr Extended kExtendedTen{0xA000000000000000u, 0x4002};
constexpr Extended kExtendedHundred{0xC800000000000000u, 0x4005};
constexpr Extended kExtendedThousand{0xFA00000000000000u, 0x4008};
/// The 64-bit-significand number nearest to 273.15.
constexpr Extended kExtendedKelvinOffset{0x8893333333333333u, 0x4007};

}  // namespace channels

#endif  // CHANNELS_EXTENDED_H_
