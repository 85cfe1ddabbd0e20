// Extended precision in integer arithmetic, for CPUs without an x87 unit.
//
// Each operation works on the exact result, or on its leading 64 bits plus
// a round bit and a sticky bit, and rounds once, as the x87 does at 64-bit
// precision with round-to-nearest: overflow gives infinity, results below
// the normal range are denormalized, an invalid operation (inf - inf,
// 0 x inf, 0 / 0, inf / inf, an unsupported encoding) gives the x87's
// indefinite NaN, and a NaN operand comes back quieted. The wide products
// and quotients are written in 32-bit halves so that they need no 128-bit
// integer type.
#ifndef CHANNELS_SOFT_EXTENDED_H_
#define CHANNELS_SOFT_EXTENDED_H_

#include <cstdint>

#include "channels/extended.h"

namespace channels::soft {

Extended from_double(double v);
Extended from_uint64(uint64_t n);

Extended multiply(Extended a, Extended b);
Extended divide(Extended a, Extended b);
Extended add(Extended a, Extended b);

double to_double(Extended x);

/// Halves to even; |x| below 2^63, otherwise (and for a NaN) the lowest
/// int64, as the x87's integer store gives it.
int64_t round_half_even(Extended x);

bool less(Extended a, Extended b);
bool equal(Extended a, Extended b);

}  // namespace channels::soft

#endif  // CHANNELS_SOFT_EXTENDED_H_
