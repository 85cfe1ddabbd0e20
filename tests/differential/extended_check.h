// One operation of the extended type worked out twice, by the x87 (the
// extended.h operators of an x87 build) and by the integer arithmetic
// (soft_extended.h), with the two answers compared bit for bit.
#ifndef TESTS_DIFFERENTIAL_EXTENDED_CHECK_H_
#define TESTS_DIFFERENTIAL_EXTENDED_CHECK_H_

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "channels/extended.h"
#include "channels/soft_extended.h"

namespace differential {

using channels::Extended;

enum class Operation : uint8_t {
  multiply,
  divide,
  add,
  to_double,
  round_half_even,
  less,
  equal,
  from_double,
  from_uint64,
};
constexpr int kOperations = 9;

constexpr const char* kOperationNames[kOperations] = {
    "multiply", "divide", "add",         "to_double",   "round_half_even",
    "less",     "equal",  "from_double", "from_uint64",
};

inline uint64_t double_bits(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

inline double double_from_bits(uint64_t bits) {
  double v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// Both answers of one operation, as bits: an Extended's significand and
// sign-exponent, a double's bits, an integer or a truth value.
struct Answer {
  uint64_t first;
  uint64_t second;
  bool operator==(const Answer& other) const {
    return first == other.first && second == other.second;
  }
};

inline Answer answer(Extended x) { return {x.significand, x.sign_exponent}; }
inline Answer answer(double v) { return {double_bits(v), 0}; }
inline Answer answer(int64_t n) { return {static_cast<uint64_t>(n), 0}; }
inline Answer answer(bool b) { return {b ? 1u : 0u, 0}; }

// Whether round_half_even is defined on x: finite with |x| < 2^63.
inline bool roundable(Extended x) {
  const int biased = x.sign_exponent & 0x7FFF;
  if (biased == 0) return true;                  // zero or denormal
  if ((x.significand >> 63) == 0) return false;  // unsupported encoding
  return biased < 16383 + 63;
}

// The x87's answer and the integer arithmetic's; b is unused by the
// operations of one operand, and a's significand is the operand of the two
// widenings.
inline Answer hardware(Operation op, Extended a, Extended b) {
  switch (op) {
    case Operation::multiply: return answer(a * b);
    case Operation::divide: return answer(a / b);
    case Operation::add: return answer(a + b);
    case Operation::to_double: return answer(to_double(a));
    case Operation::round_half_even: return answer(round_half_even(a));
    case Operation::less: return answer(a < b);
    case Operation::equal: return answer(a == b);
    case Operation::from_double:
      return answer(channels::extended(double_from_bits(a.significand)));
    case Operation::from_uint64:
      return answer(channels::extended(a.significand));
  }
  return {};
}

inline Answer software(Operation op, Extended a, Extended b) {
  namespace soft = channels::soft;
  switch (op) {
    case Operation::multiply: return answer(soft::multiply(a, b));
    case Operation::divide: return answer(soft::divide(a, b));
    case Operation::add: return answer(soft::add(a, b));
    case Operation::to_double: return answer(soft::to_double(a));
    case Operation::round_half_even: return answer(soft::round_half_even(a));
    case Operation::less: return answer(soft::less(a, b));
    case Operation::equal: return answer(soft::equal(a, b));
    case Operation::from_double:
      return answer(soft::from_double(double_from_bits(a.significand)));
    case Operation::from_uint64:
      return answer(soft::from_uint64(a.significand));
  }
  return {};
}

inline std::string describe(Operation op, Extended a, Extended b,
                            const Answer& hw, const Answer& sw) {
  char line[200];
  std::snprintf(line, sizeof line,
                "%s a=%04x:%016" PRIx64 " b=%04x:%016" PRIx64 " x87=%016" PRIx64
                ":%04" PRIx64 " integer=%016" PRIx64 ":%04" PRIx64,
                kOperationNames[static_cast<int>(op)], a.sign_exponent,
                a.significand, b.sign_exponent, b.significand, hw.first,
                hw.second, sw.first, sw.second);
  return line;
}

}  // namespace differential

#endif  // TESTS_DIFFERENTIAL_EXTENDED_CHECK_H_
