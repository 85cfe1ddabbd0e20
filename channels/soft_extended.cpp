#include "channels/soft_extended.h"

#include <cstring>
#include <utility>

namespace channels::soft {
namespace {

constexpr int kBias = 16383;
constexpr int kMaxBiased = 0x7FFF;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;
constexpr uint64_t kQuietBit = uint64_t{1} << 62;
constexpr uint64_t kLow32 = 0xFFFFFFFFu;
// The x87's answer to an invalid operation.
constexpr Extended kIndefinite{0xC000000000000000u, 0xFFFF};

// Two 64-bit halves of a 128-bit unsigned number.
struct Wide {
  uint64_t hi;
  uint64_t lo;
};

enum class Kind { zero, finite, infinite, nan, unsupported };

// A finite value is sig x 2^(top - 63), with sig's bit 63 set.
struct Unpacked {
  Kind kind;
  bool negative;
  int top;
  uint64_t sig;
};

int leading_zeros(uint64_t x) { return __builtin_clzll(x); }  // x != 0

uint16_t sign_bit(bool negative) { return negative ? 0x8000 : 0; }

Extended infinity(bool negative) {
  return {kIntegerBit, static_cast<uint16_t>(sign_bit(negative) | kMaxBiased)};
}

Extended zero(bool negative) { return {0, sign_bit(negative)}; }

Unpacked unpack(Extended x) {
  const bool negative = (x.sign_exponent & 0x8000) != 0;
  const int biased = x.sign_exponent & 0x7FFF;
  const uint64_t sig = x.significand;
  if (biased == kMaxBiased) {
    // Without the integer bit: a pseudo-infinity or pseudo-NaN.
    if ((sig & kIntegerBit) == 0) return {Kind::unsupported, negative, 0, sig};
    return {(sig << 1) == 0 ? Kind::infinite : Kind::nan, negative, 0, sig};
  }
  if (biased == 0) {
    // A denormal, or a pseudo-denormal with the integer bit, at the
    // smallest exponent.
    if (sig == 0) return {Kind::zero, negative, 0, 0};
    const int shift = leading_zeros(sig);
    return {Kind::finite, negative, 1 - kBias - shift, sig << shift};
  }
  if ((sig & kIntegerBit) == 0) return {Kind::unsupported, negative, 0, sig};
  return {Kind::finite, negative, biased - kBias, sig};
}

bool is_nan(const Unpacked& u) {
  return u.kind == Kind::nan || u.kind == Kind::unsupported;
}

// The x87's choice among NaN operands: an unsupported encoding is invalid;
// a quiet NaN before a signaling one; otherwise the larger significand,
// quieted.
Extended nan_result(Extended a, const Unpacked& x, Extended b,
                    const Unpacked& y) {
  if (x.kind == Kind::unsupported || y.kind == Kind::unsupported) {
    return kIndefinite;
  }
  Extended pick = a;
  if (x.kind == Kind::nan && y.kind == Kind::nan) {
    const bool a_quiet = (a.significand & kQuietBit) != 0;
    const bool b_quiet = (b.significand & kQuietBit) != 0;
    if (a_quiet != b_quiet) {
      pick = a_quiet ? a : b;
    } else if (b.significand > a.significand ||
               (b.significand == a.significand &&
                b.sign_exponent < a.sign_exponent)) {
      pick = b;
    }
  } else if (y.kind == Kind::nan) {
    pick = b;
  }
  pick.significand |= kQuietBit;
  return pick;
}

// x / 2^shift, every bit shifted out kept as a sticky bit in bit 0.
Wide shift_right_sticky(Wide x, int shift) {
  if (shift <= 0) return x;
  if (shift >= 128) return {0, (x.hi | x.lo) != 0 ? 1u : 0u};
  uint64_t lost;
  Wide r;
  if (shift >= 64) {
    lost = x.lo | (shift > 64 ? x.hi << (128 - shift) : 0);
    r = {0, x.hi >> (shift - 64)};
  } else {
    lost = x.lo << (64 - shift);
    r = {x.hi >> shift, (x.lo >> shift) | (x.hi << (64 - shift))};
  }
  if (lost != 0) r.lo |= 1;
  return r;
}

Wide shift_left(Wide x, int shift) {  // 0 <= shift < 128
  if (shift == 0) return x;
  if (shift >= 64) return {x.lo << (shift - 64), 0};
  return {(x.hi << shift) | (x.lo >> (64 - shift)), x.lo << shift};
}

// a x b in full, from 32-bit halves.
Wide wide_product(uint64_t a, uint64_t b) {
  const uint64_t a_lo = a & kLow32, a_hi = a >> 32;
  const uint64_t b_lo = b & kLow32, b_hi = b >> 32;
  const uint64_t lo_lo = a_lo * b_lo;
  const uint64_t hi_lo = a_hi * b_lo;
  const uint64_t lo_hi = a_lo * b_hi;
  const uint64_t middle = (lo_lo >> 32) + (hi_lo & kLow32) + (lo_hi & kLow32);
  return {a_hi * b_hi + (hi_lo >> 32) + (lo_hi >> 32) + (middle >> 32),
          (middle << 32) | (lo_lo & kLow32)};
}

// The value (x.hi + x.lo / 2^64) x 2^(top - 63), x.hi's bit 63 set,
// rounded once to the format: x.lo's bit 63 is the half, the rest sticky.
Extended round_pack(bool negative, int top, Wide x) {
  int biased = top + kBias;
  if (biased <= 0) {
    // Below the normal range: denormalized at the smallest exponent.
    x = shift_right_sticky(x, 1 - biased);
    biased = 0;
  }
  uint64_t m = x.hi;
  if (x.lo > kIntegerBit || (x.lo == kIntegerBit && (m & 1) != 0)) {
    if (++m == 0) {  // carried out of the 64 bits
      m = kIntegerBit;
      ++biased;
    }
  }
  if (biased == 0 && (m & kIntegerBit) != 0) biased = 1;
  if (biased >= kMaxBiased) return infinity(negative);
  return {m, static_cast<uint16_t>(sign_bit(negative) | biased)};
}

Extended exact(const Unpacked& u) {
  return u.kind == Kind::zero ? zero(u.negative)
                              : round_pack(u.negative, u.top, {u.sig, 0});
}

// |x| against |y|: -1, 0 or 1; neither is a NaN.
int compare_magnitude(const Unpacked& x, const Unpacked& y) {
  auto rank = [](Kind k) {
    return k == Kind::zero ? 0 : k == Kind::finite ? 1 : 2;
  };
  if (x.kind != y.kind) return rank(x.kind) < rank(y.kind) ? -1 : 1;
  if (x.kind != Kind::finite) return 0;
  if (x.top != y.top) return x.top < y.top ? -1 : 1;
  if (x.sig != y.sig) return x.sig < y.sig ? -1 : 1;
  return 0;
}

// Rounds sig / 2^shift to an integer, halves to even; 1 <= shift.
uint64_t shift_rounding(uint64_t sig, int shift) {
  if (shift >= 65) return 0;  // below a half
  if (shift == 64) return sig > kIntegerBit ? 1 : 0;
  const uint64_t n = sig >> shift;
  const uint64_t rest = sig & ((uint64_t{1} << shift) - 1);
  const uint64_t half = uint64_t{1} << (shift - 1);
  return n + ((rest > half || (rest == half && (n & 1) != 0)) ? 1 : 0);
}

}  // namespace

Extended from_double(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  const uint16_t sign = sign_bit((bits >> 63) != 0);
  const int biased = static_cast<int>(bits >> 52 & 0x7FF);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  if (biased == 0x7FF) {
    // A NaN is loaded quieted, its payload kept.
    const uint64_t payload = fraction == 0 ? 0 : kQuietBit | fraction << 11;
    return {kIntegerBit | payload, static_cast<uint16_t>(sign | kMaxBiased)};
  }
  if (biased == 0) {
    if (fraction == 0) return {0, sign};
    const int shift = leading_zeros(fraction);
    return {fraction << shift,
            static_cast<uint16_t>(sign | (-1074 + 63 - shift + kBias))};
  }
  return {kIntegerBit | fraction << 11,
          static_cast<uint16_t>(sign | (biased - 1023 + kBias))};
}

Extended from_uint64(uint64_t n) {
  if (n == 0) return zero(false);
  const int shift = leading_zeros(n);
  return {n << shift, static_cast<uint16_t>(63 - shift + kBias)};
}

Extended multiply(Extended a, Extended b) {
  const Unpacked x = unpack(a), y = unpack(b);
  if (is_nan(x) || is_nan(y)) return nan_result(a, x, b, y);
  const bool negative = x.negative != y.negative;
  if (x.kind == Kind::infinite || y.kind == Kind::infinite) {
    if (x.kind == Kind::zero || y.kind == Kind::zero) return kIndefinite;
    return infinity(negative);
  }
  if (x.kind == Kind::zero || y.kind == Kind::zero) return zero(negative);
  Wide p = wide_product(x.sig, y.sig);  // in [2^126, 2^128)
  int top = x.top + y.top + 1;
  if ((p.hi & kIntegerBit) == 0) {
    p = shift_left(p, 1);
    --top;
  }
  return round_pack(negative, top, p);
}

Extended divide(Extended a, Extended b) {
  const Unpacked x = unpack(a), y = unpack(b);
  if (is_nan(x) || is_nan(y)) return nan_result(a, x, b, y);
  const bool negative = x.negative != y.negative;
  if (x.kind == y.kind && (x.kind == Kind::infinite || x.kind == Kind::zero)) {
    return kIndefinite;
  }
  if (x.kind == Kind::infinite || y.kind == Kind::zero) {
    return infinity(negative);
  }
  if (x.kind == Kind::zero || y.kind == Kind::infinite) return zero(negative);

  // Long division, one bit at a time: 64 quotient bits, a round bit, and
  // the remainder for the sticky bit. The remainder stays below twice the
  // divisor; carry is its bit 64.
  uint64_t r = x.sig;
  const uint64_t d = y.sig;
  int top = x.top - y.top;
  bool carry = false;
  if (r < d) {
    carry = (r & kIntegerBit) != 0;
    r <<= 1;
    --top;
  }
  uint64_t q = 0;
  bool round_bit = false;
  for (int i = 0; i < 65; ++i) {
    const bool bit = carry || r >= d;
    if (bit) r -= d;  // wraps to the true remainder when carry was set
    if (i < 64) {
      q = q << 1 | (bit ? 1 : 0);
    } else {
      round_bit = bit;
    }
    carry = (r & kIntegerBit) != 0;
    r <<= 1;
  }
  const bool sticky = carry || r != 0;
  return round_pack(negative, top,
                    {q, (round_bit ? kIntegerBit : 0) | (sticky ? 1u : 0u)});
}

Extended add(Extended a, Extended b) {
  Unpacked x = unpack(a), y = unpack(b);
  if (is_nan(x) || is_nan(y)) return nan_result(a, x, b, y);
  if (x.kind == Kind::infinite || y.kind == Kind::infinite) {
    if (x.kind == y.kind && x.negative != y.negative) return kIndefinite;
    return infinity(x.kind == Kind::infinite ? x.negative : y.negative);
  }
  if (x.kind == Kind::zero && y.kind == Kind::zero) {
    return zero(x.negative && y.negative);  // rounding to nearest: +0
  }
  if (x.kind == Kind::zero) return exact(y);
  if (y.kind == Kind::zero) return exact(x);

  if (compare_magnitude(x, y) < 0) std::swap(x, y);
  const Wide big{x.sig, 0};
  const Wide small = shift_right_sticky({y.sig, 0}, x.top - y.top);
  int top = x.top;
  if (x.negative == y.negative) {
    Wide sum{big.hi + small.hi, big.lo + small.lo};
    if (sum.lo < big.lo) ++sum.hi;
    if (sum.hi < big.hi) {  // carried into bit 64
      sum = shift_right_sticky(sum, 1);
      sum.hi |= kIntegerBit;
      ++top;
    }
    return round_pack(x.negative, top, sum);
  }
  Wide difference{big.hi - small.hi - (big.lo < small.lo ? 1 : 0),
                  big.lo - small.lo};
  if (difference.hi == 0 && difference.lo == 0) return zero(false);
  const int shift = difference.hi != 0 ? leading_zeros(difference.hi)
                                       : 64 + leading_zeros(difference.lo);
  return round_pack(x.negative, top - shift, shift_left(difference, shift));
}

double to_double(Extended x) {
  const Unpacked u = unpack(x);
  uint64_t bits = 0;
  switch (u.kind) {
    case Kind::zero: break;
    case Kind::infinite: bits = 0x7FF0000000000000u; break;
    case Kind::nan:
      // Quieted, with the payload's leading bits.
      bits = 0x7FF8000000000000u | (u.sig >> 11 & 0x000FFFFFFFFFFFFFu);
      break;
    case Kind::unsupported: bits = 0xFFF8000000000000u; break;
    case Kind::finite:
      if (u.top > 1023) {
        bits = 0x7FF0000000000000u;
      } else {
        // Below 2^-1022 the double's significand shrinks, down to none.
        const int top = u.top < -1022 ? -1022 : u.top;
        const uint64_t m = shift_rounding(u.sig, 11 + top - u.top);
        // A carry out of m's 53 bits moves into the exponent field, which
        // is the next binade (or the smallest normal), as it should be.
        bits = (static_cast<uint64_t>(top + 1022) << 52) + m;
        if (bits >= 0x7FF0000000000000u) bits = 0x7FF0000000000000u;
      }
      break;
  }
  if (u.negative && u.kind != Kind::unsupported) bits |= uint64_t{1} << 63;
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

int64_t round_half_even(Extended x) {
  const Unpacked u = unpack(x);
  if (u.kind == Kind::zero) return 0;
  constexpr auto kLowest = static_cast<int64_t>(kIntegerBit);
  if (u.kind != Kind::finite || u.top >= 63) return kLowest;
  const uint64_t n = shift_rounding(u.sig, 63 - u.top);
  // Two's complement wrap: 2^63 - 1/2 goes to the even 2^63, which wraps
  // to the lowest int64 as the x87's integer store has it.
  return static_cast<int64_t>(u.negative ? 0 - n : n);
}

bool less(Extended a, Extended b) {
  const Unpacked x = unpack(a), y = unpack(b);
  if (is_nan(x) || is_nan(y)) return false;
  const bool x_negative = x.negative && x.kind != Kind::zero;
  const bool y_negative = y.negative && y.kind != Kind::zero;
  if (x_negative != y_negative) return x_negative;
  const int c = compare_magnitude(x, y);
  return x_negative ? c > 0 : c < 0;
}

bool equal(Extended a, Extended b) {
  const Unpacked x = unpack(a), y = unpack(b);
  if (is_nan(x) || is_nan(y)) return false;
  const bool x_negative = x.negative && x.kind != Kind::zero;
  const bool y_negative = y.negative && y.kind != Kind::zero;
  return x_negative == y_negative && compare_magnitude(x, y) == 0;
}

}  // namespace channels::soft
