// The arithmetic of the analog input channels.
//
// Each cell of a channel table names one formula of the decoded value v.
// Products, quotients and sums are formed at extended precision (64-bit
// significand, extended.h) and rounded to nearest, halves to even; the
// Kelvin offset is the extended number nearest to 273.15, not the double
// nearest to it.
#ifndef CHANNELS_ANALOG_SCALING_H_
#define CHANNELS_ANALOG_SCALING_H_

#include <cstdint>

namespace channels {

constexpr int32_t no_reading = 777;
constexpr double no_reading_real = 777.0;

/// Integer channel formulas: round(v x f), the same + 32768 (added to the
/// rounded 32-bit value, wrapping), round(v + 273.15), or no value (777).
enum class IntegerScale : uint8_t {
  no,
  x1,
  x10,
  x100,
  x1000,
  x1_o,
  x10_o,
  x1000_o,
  kelvin,
};

/// Real channel formulas: v, v x 10, v x 1000, v / 10, v / 1000,
/// v + 273.15, round((v + 273.15) x 10) + 32768, or no value (777.0).
enum class RealScale : uint8_t {
  no,
  v,
  v_x10,
  v_x1000,
  v_div10,
  v_div1000,
  kelvin,
  kelvin_x10_o,
};

int32_t apply_integer_scale(IntegerScale scale, double v);
double apply_real_scale(RealScale scale, double v);

}  // namespace channels

#endif  // CHANNELS_ANALOG_SCALING_H_
