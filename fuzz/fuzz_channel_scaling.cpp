// Over every decodable value, range code and channel: a name always exists
// (maybe empty), a channel answers no_reading exactly where its table cell
// is empty, and elsewhere its answer equals the same formula worked out
// again in exact 128-bit integer arithmetic, with the roundings to the
// 64-bit significand and to double done by hand.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "channels/analog_inputs.h"
#include "meter/reply_decoder.h"

namespace {

using u128 = unsigned __int128;
using channels::IntegerScale;
using channels::RealScale;

// The value (negative ? -1 : 1) x magnitude x 2^exponent, exactly.
struct Exact {
  bool negative;
  u128 magnitude;
  int exponent;
};

int bit_length(u128 a) {
  int n = 0;
  for (; a != 0; a >>= 1) ++n;
  return n;
}

// a / 2^shift to the nearest integer, halves to even; sticky says that
// something nonzero was already cut below a.
u128 shift_rounding(u128 a, int shift, bool sticky) {
  if (shift <= 0) return a << -shift;
  // Only to_integer can ask for this much, on magnitudes of about 64 bits, so the result is far
  // below a half; shifting by 128 or more would be undefined.
  if (shift > 127) return 0;
  const u128 quotient = a >> shift;
  const u128 rest = a - (quotient << shift);
  const u128 half = u128{1} << (shift - 1);
  // Halving 5 leaves a rest equal to half: the quotient 2 is even and stays, but with sticky set
  // the true value lies above the half and the result is 3.
  const bool up =
      rest > half || (rest == half && (sticky || (quotient & 1) != 0));
  return quotient + (up ? 1 : 0);
}

// Rounds to a significand of the given number of bits.
Exact to_bits(Exact x, int bits, bool sticky = false) {
  const int excess = bit_length(x.magnitude) - bits;
  if (excess > 0) {
    // A carry can leave one bit more than asked, but then the magnitude is a power of two and
    // still exact, so it is not shifted back.
    x.magnitude = shift_rounding(x.magnitude, excess, sticky);
    x.exponent += excess;
  }
  return x;
}

Exact extended(Exact x, bool sticky = false) { return to_bits(x, 64, sticky); }

Exact from_double(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  const bool negative = (bits >> 63) != 0;
  const int biased = static_cast<int>(bits >> 52 & 0x7FF);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  // Zero and subnormals have no hidden bit; other values get it added, so 1.0 (biased 1023)
  // becomes 2^52 x 2^-52. v must be finite.
  if (biased == 0) return {negative, fraction, -1074};
  return {negative, fraction | uint64_t{1} << 52, biased - 1075};
}

double to_double(Exact x) {
  x = to_bits(x, 53);
  // With at most 53 significant bits the conversion to double is exact, and ldexp then applies the
  // exponent.
  const double magnitude = std::ldexp(
      static_cast<double>(static_cast<uint64_t>(x.magnitude)), x.exponent);
  return x.negative ? -magnitude : magnitude;
}

// Rounds the magnitude, then restores the sign; halves to even are symmetric, so -2.5 gives -2.
int64_t to_integer(Exact x) {
  const auto magnitude =
      static_cast<int64_t>(shift_rounding(x.magnitude, -x.exponent, false));
  return x.negative ? -magnitude : magnitude;
}

Exact times(Exact x, uint32_t factor) {
  return extended({x.negative, x.magnitude * factor, x.exponent});
}

Exact divided(Exact x, uint32_t divisor) {
  // The magnitude must be below 2^64 to survive this shift. The remainder goes on as sticky, so a
  // quotient that looks like a tie but was cut still rounds up.
  const u128 scaled = x.magnitude << 64;
  return extended({x.negative, scaled / divisor, x.exponent - 64},
                  scaled % divisor != 0);
}

Exact plus(Exact a, Exact b) {
  // from_double gives zero the exponent -1074; aligning that with the offset's -55 would shift by
  // 1019 bits, more than u128 has.
  if (a.magnitude == 0) return b;
  if (b.magnitude == 0) return a;
  const int base = a.exponent < b.exponent ? a.exponent : b.exponent;
  const u128 ma = a.magnitude << (a.exponent - base);
  const u128 mb = b.magnitude << (b.exponent - base);
  if (a.negative == b.negative) return extended({a.negative, ma + mb, base});
  if (ma >= mb) return extended({a.negative, ma - mb, base});
  return extended({b.negative, mb - ma, base});
}

// The extended number nearest 273.15, from 27315 / 100 x 2^55 (its
// significand has 64 bits at that scale).
Exact kelvin_offset() {
  const u128 scaled = u128{27315} << 55;
  u128 nearest = scaled / 100;
  const u128 rest = scaled % 100;
  if (rest > 50 || (rest == 50 && (nearest & 1) != 0)) ++nearest;
  return {false, nearest, -55};
}

// Keeps n modulo 2^32 instead of saturating: 2665000000 becomes -1629967296.
int32_t low_32_bits(int64_t n) {
  return static_cast<int32_t>(static_cast<uint32_t>(n));
}

// The offset is added in unsigned arithmetic, which wraps where a signed sum could overflow;
// -32768 gives 0.
int32_t with_offset(int64_t n) {
  return static_cast<int32_t>(static_cast<uint32_t>(n) + 32768u);
}

int32_t expected_integer(IntegerScale scale, double v) {
  const Exact x = from_double(v);
  switch (scale) {
    case IntegerScale::no: return 777;
    case IntegerScale::x1: return low_32_bits(to_integer(x));
    case IntegerScale::x10: return low_32_bits(to_integer(times(x, 10)));
    case IntegerScale::x100: return low_32_bits(to_integer(times(x, 100)));
    case IntegerScale::x1000: return low_32_bits(to_integer(times(x, 1000)));
    case IntegerScale::x1_o: return with_offset(to_integer(x));
    case IntegerScale::x10_o: return with_offset(to_integer(times(x, 10)));
    case IntegerScale::x1000_o: return with_offset(to_integer(times(x, 1000)));
    case IntegerScale::kelvin:
      return low_32_bits(to_integer(plus(kelvin_offset(), x)));
  }
  std::abort();
}

double expected_real(RealScale scale, double v) {
  const Exact x = from_double(v);
  switch (scale) {
    case RealScale::no: return 777.0;
    case RealScale::v: return v;
    case RealScale::v_x10: return to_double(times(x, 10));
    case RealScale::v_x1000: return to_double(times(x, 1000));
    case RealScale::v_div10: return to_double(divided(x, 10));
    case RealScale::v_div1000: return to_double(divided(x, 1000));
    case RealScale::kelvin: return to_double(plus(kelvin_offset(), x));
    // Rounded to an integer before the offset is added: 0.02 gives 2731.7, then 2732, then 34732 +
    // 768 = 35500. A reading with one decimal lands on or beside a half, so the 64-bit roundings
    // decide its integer.
    case RealScale::kelvin_x10_o:
      return static_cast<double>(
          to_integer(times(plus(kelvin_offset(), x), 10)) + 32768);
  }
  std::abort();
}

// Compares representations, so 0.0 and -0.0 count as different, which == would not notice.
bool same_bits(double a, double b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

// The first four bytes are the channel, in the machine's byte order and over the whole int32_t
// range; the rest, at least one byte, is the reply. Replies that do not decode are skipped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  int32_t channel;
  std::memcpy(&channel, data, sizeof channel);
  const std::string_view reply(reinterpret_cast<const char*>(data) + 4,
                               size - 4);
  const auto reading = meter::decode_reply(reply);
  if (!reading) return 0;
  const meter::RangeCode code = reading->range_code;
  const double v = reading->value;

  const char* integer_name = channels::integer_channel_name(code, channel);
  const char* real_name = channels::real_channel_name(code, channel);
  if (integer_name == nullptr || real_name == nullptr) std::abort();

  const IntegerScale integer_scale =
      channels::integer_channel_scale(code, channel);
  // A channel outside the table must report no scale, and the check below then expects 777 for it.
  if ((channel < 0 || channel >= channels::kIntegerChannels) &&
      integer_scale != IntegerScale::no)
    std::abort();
  const int32_t integer = channels::integer_channel_value(code, channel, v);
  if (integer != expected_integer(integer_scale, v)) std::abort();

  const RealScale real_scale = channels::real_channel_scale(code, channel);
  if ((channel < 0 || channel >= channels::kRealChannels) &&
      real_scale != RealScale::no)
    std::abort();
  const double real = channels::real_channel_value(code, channel, v);
  if (!same_bits(real, expected_real(real_scale, v))) std::abort();
  return 0;
}
