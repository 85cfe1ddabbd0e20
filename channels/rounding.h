// Rounding of command-line numbers and channel arithmetic.
//
// Every rounding to an integer here goes to the nearest integer with halves
// to the even neighbour, independently of the FPU's rounding mode, and yields
// a signed 64-bit integer whose low 32 bits are what the operations see;
// round_half_even itself belongs to the extended type (extended.h).
#ifndef CHANNELS_ROUNDING_H_
#define CHANNELS_ROUNDING_H_

#include <cstdint>
#include <optional>

#include "channels/extended.h"

namespace channels {

/// The low 32 bits of n as a signed 32-bit integer (two's complement wrap).
int32_t low_32_bits(int64_t n);

/// Channel number or integer value made from a command-line double;
/// nothing when |x| >= 2^63 (the invalid-operation stop).
std::optional<int32_t> round_to_int32(double x);

/// Single value made from a command-line double; nothing when it is too large
/// for single precision (the overflow stop).
std::optional<float> round_to_single(double x);

}  // namespace channels

#endif  // CHANNELS_ROUNDING_H_
