// Extended precision where there is no x87 unit: integer arithmetic.
#include "channels/extended.h"
#include "channels/soft_extended.h"

namespace channels {

// Both widenings are exact: a double's 53-bit significand and any 64-bit integer fit the 64-bit
// significand.
Extended extended(double v) { return soft::from_double(v); }
Extended extended(uint64_t n) { return soft::from_uint64(n); }

Extended operator*(Extended a, Extended b) { return soft::multiply(a, b); }
Extended operator/(Extended a, Extended b) { return soft::divide(a, b); }
Extended operator+(Extended a, Extended b) { return soft::add(a, b); }

double to_double(Extended x) { return soft::to_double(x); }
int64_t round_half_even(Extended x) { return soft::round_half_even(x); }

// The header builds > and >= from this and ==, so a NaN on either side makes all four comparisons
// false.
bool operator<(Extended a, Extended b) { return soft::less(a, b); }
bool operator==(Extended a, Extended b) { return soft::equal(a, b); }

}  // namespace channels
