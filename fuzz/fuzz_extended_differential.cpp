// The integer extended arithmetic against the x87 on operands the fuzzer
// chooses: one operation byte, then two operands of ten bytes each (the
// significand, then the sign and exponent). Any difference is a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "process/floating_point.h"
#include "tests/differential/extended_check.h"

namespace {

channels::Extended operand(const uint8_t* bytes) {
  channels::Extended x;
  std::memcpy(&x.significand, bytes, sizeof x.significand);
  std::memcpy(&x.sign_exponent, bytes + 8, sizeof x.sign_exponent);
  return x;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 21) return 0;
  static const bool ready = (process::init_floating_point(), true);
  (void)ready;
  const auto op =
      static_cast<differential::Operation>(data[0] % differential::kOperations);
  const channels::Extended a = operand(data + 1), b = operand(data + 11);
  if (op == differential::Operation::round_half_even &&
      !differential::roundable(a)) {
    return 0;
  }
  const auto hw = differential::hardware(op, a, b);
  const auto sw = differential::software(op, a, b);
  if (!(hw == sw)) {
    std::fprintf(stderr, "difference: %s\n",
                 differential::describe(op, a, b, hw, sw).c_str());
    std::abort();
  }
  return 0;
}
