// Extended precision on the x87: the hardware's long double, whose first
// ten bytes are the value's format. The start-up puts the unit at 64-bit
// precision with round-to-nearest.
#include <cmath>
#include <cstring>
#include <limits>

#include "channels/extended.h"

namespace channels {
namespace {

static_assert(std::numeric_limits<long double>::digits == 64,
              "the x87 build needs long double to be the x87's format");

long double native(Extended x) {
  long double v = 0;
  auto* bytes = reinterpret_cast<unsigned char*>(&v);
  std::memcpy(bytes, &x.significand, sizeof x.significand);
  std::memcpy(bytes + 8, &x.sign_exponent, sizeof x.sign_exponent);
  return v;
}

Extended packed(long double v) {
  Extended x;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&v);
  std::memcpy(&x.significand, bytes, sizeof x.significand);
  std::memcpy(&x.sign_exponent, bytes + 8, sizeof x.sign_exponent);
  return x;
}

}  // namespace

Extended extended(double v) { return packed(v); }
Extended extended(uint64_t n) { return packed(static_cast<long double>(n)); }

Extended operator*(Extended a, Extended b) {
  return packed(native(a) * native(b));
}
Extended operator/(Extended a, Extended b) {
  return packed(native(a) / native(b));
}
Extended operator+(Extended a, Extended b) {
  return packed(native(a) + native(b));
}

double to_double(Extended x) { return static_cast<double>(native(x)); }

int64_t round_half_even(Extended x) {
  // x - floor(x) is exact in the 64-bit significand for |x| < 2^63.
  const long double v = native(x);
  const long double floor_v = std::floor(v);
  const long double fraction = v - floor_v;
  auto n = static_cast<int64_t>(floor_v);
  // Unsigned, so that 2^63 - 1/2 going to the even 2^63 wraps to the
  // lowest int64 instead of overflowing.
  if (fraction > 0.5L || (fraction == 0.5L && (n & 1) != 0)) {
    n = static_cast<int64_t>(static_cast<uint64_t>(n) + 1);
  }
  return n;
}

bool operator<(Extended a, Extended b) { return native(a) < native(b); }
bool operator==(Extended a, Extended b) { return native(a) == native(b); }

}  // namespace channels
