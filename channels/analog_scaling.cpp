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
  return static_cast<int32_t>(static_cast<uint32_t>(n) + kOffset);
}

}  // namespace

int32_t apply_integer_scale(IntegerScale scale, double v) {
  const Extended x = extended(v);
  switch (scale) {
    case IntegerScale::no: return no_reading;
    case IntegerScale::x1: return rounded(x);
    case IntegerScale::x10: return rounded(x * k10);
    case IntegerScale::x100: return rounded(x * k100);
    case IntegerScale::x1000: return rounded(x * k1000);
    case IntegerScale::x1_o: return plus_offset(rounded(x));
    case IntegerScale::x10_o: return plus_offset(rounded(x * k10));
    case IntegerScale::x1000_o: return plus_offset(rounded(x * k1000));
    case IntegerScale::kelvin: return rounded(kKelvinOffset + x);
  }
  return no_reading;
}

double apply_real_scale(RealScale scale, double v) {
  const Extended x = extended(v);
  switch (scale) {
    case RealScale::no: return no_reading_real;
    case RealScale::v: return v;
    case RealScale::v_x10: return to_double(x * k10);
    case RealScale::v_x1000: return to_double(x * k1000);
    case RealScale::v_div10: return to_double(x / k10);
    case RealScale::v_div1000: return to_double(x / k1000);
    case RealScale::kelvin: return to_double(kKelvinOffset + x);
    case RealScale::kelvin_x10_o:
      return static_cast<double>(round_half_even((kKelvinOffset + x) * k10) +
                                 kOffset);
  }
  return no_reading_real;
}

}  // namespace channels
