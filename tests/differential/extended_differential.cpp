// The integer extended arithmetic against the x87, operation by operation:
// random operands of every kind (normal, denormal, the range's edges,
// values near 2^63, halfway cases, specials), every channel formula on
// every decodable value, and the number reader's powers of ten.
//
// extended_differential [COMPARISONS [SEED]]: prints the number of
// comparisons and of differences, and the first differences; exit status
// 1 when there is any.
#include <cstdio>
#include <cstdlib>
#include <random>

#include "process/floating_point.h"
#include "tests/differential/extended_check.h"

namespace {

using channels::Extended;
using differential::Operation;

constexpr uint16_t kBias = 16383;
constexpr uint64_t kIntegerBit = uint64_t{1} << 63;

struct Tally {
  uint64_t comparisons = 0;
  uint64_t differences = 0;
  uint64_t by_operation[differential::kOperations] = {};
};

void check(Tally& tally, Operation op, Extended a, Extended b) {
  if (op == Operation::round_half_even && !differential::roundable(a)) return;
  ++tally.comparisons;
  ++tally.by_operation[static_cast<int>(op)];
  const auto hw = differential::hardware(op, a, b);
  const auto sw = differential::software(op, a, b);
  if (hw == sw) return;
  if (++tally.differences <= 20) {
    std::printf("difference: %s\n",
                differential::describe(op, a, b, hw, sw).c_str());
  }
}

Extended from_double(double v) { return channels::soft::from_double(v); }

// Operands drawn from kinds that matter for the roundings.
class Operands {
 public:
  explicit Operands(uint64_t seed) : random_(seed) {}

  uint64_t bits() { return random_(); }
  int below(int n) { return static_cast<int>(random_() % n); }

  Extended any() {
    const uint16_t sign = below(2) ? 0x8000 : 0;
    switch (below(10)) {
      case 0:  // anywhere in the normal range
        return {bits() | kIntegerBit,
                static_cast<uint16_t>(sign | (1 + below(0x7FFE)))};
      case 1:  // a double, subnormal ones and specials included
        return from_double(differential::double_from_bits(bits()));
      case 2: {  // the extended range's edges, denormals among them
        static constexpr uint16_t kEdges[] = {0,      1,      2,     3,
                                              0x7FFC, 0x7FFD, 0x7FFE};
        const uint16_t biased = kEdges[below(7)];
        const uint64_t sig =
            biased == 0 ? bits() >> below(64) : bits() | kIntegerBit;
        return {sig, static_cast<uint16_t>(sign | biased)};
      }
      case 3: {  // near 2^63, from both sides
        const uint64_t near = below(2) ? ~uint64_t{0} - (bits() & 0xFFFF)
                                       : kIntegerBit + (bits() & 0xFFFF);
        return {near, static_cast<uint16_t>(sign | (kBias + 61 + below(3)))};
      }
      case 4:  // a decodable display value or one of the tables' factors
        return factor_or_value(sign);
      case 5: {  // a short significand, for exact and halfway products
        const int width = 1 + below(40);
        const uint64_t odd =
            (bits() >> (64 - width)) | 1 | (uint64_t{1} << (width - 1));
        return {odd << (64 - width),
                static_cast<uint16_t>(sign | (kBias - 40 + below(80)))};
      }
      case 6:  // the next rounding to double falls on a half or beside it
        return {((bits() | kIntegerBit) & ~uint64_t{0x7FF}) |
                    (0x400 + below(3) - 1),
                static_cast<uint16_t>(sign | (kBias - 1100 + below(2200)))};
      case 7:  // halves and near-halves for the rounding to an integer
        return from_double((below(2) ? -1 : 1) *
                           (static_cast<double>(bits() >> below(64)) + 0.5));
      case 8: return special(sign);
      default:  // an ordinary value of a modest size
        return {bits() | kIntegerBit,
                static_cast<uint16_t>(sign | (kBias - 70 + below(140)))};
    }
  }

  // A second operand made from the first, for the cancellations and the
  // halfway sums, or an independent one.
  Extended partner(Extended a) {
    const int biased = a.sign_exponent & 0x7FFF;
    switch (below(4)) {
      case 0: {  // a half unit of a's last place, or near it
        const int shift = 64 + below(3) - 1;
        if (biased <= shift) break;
        return {kIntegerBit, static_cast<uint16_t>((a.sign_exponent & 0x8000) |
                                                   (biased - shift))};
      }
      case 1:  // the opposite of a nearby value: cancellation
        return {a.significand + (bits() & 0xFF) - 0x80,
                static_cast<uint16_t>(a.sign_exponent ^ 0x8000 ^
                                      (below(4) == 0 ? 1 : 0))};
      default: break;
    }
    return any();
  }

 private:
  Extended factor_or_value(uint16_t sign) {
    static constexpr Extended kFactors[] = {
        channels::kExtendedTen,      channels::kExtendedHundred,
        channels::kExtendedThousand, channels::kExtendedKelvinOffset,
        channels::kExtendedHalf,
    };
    if (below(2)) return kFactors[below(5)];
    static constexpr double kDivisors[] = {1, 10, 100, 1000};
    const double v = (below(4000) - 1999) / kDivisors[below(4)];
    Extended x = from_double(v);
    x.sign_exponent ^= sign;
    return x;
  }

  Extended special(uint16_t sign) {
    static constexpr Extended kSpecials[] = {
        {0, 0},                         // zero
        {kIntegerBit, 0x7FFF},          // infinity
        {0xC000000000000000u, 0x7FFF},  // quiet NaN
        {0xC000000000000001u, 0x7FFF},  // quiet NaN with a payload
        {0x8000000000000001u, 0x7FFF},  // signaling NaN
        {0xA000000000000000u, 0x7FFF},  // signaling NaN
        {0x8000000000000000u, 0x0000},  // pseudo-denormal
        {0x0000000000000001u, 0x0000},  // the smallest denormal
        {0x7FFFFFFFFFFFFFFFu, 0x0000},  // the largest denormal
        {kIntegerBit, 0x0001},          // the smallest normal
        {~uint64_t{0}, 0x7FFE},         // the largest finite
    };
    Extended x = kSpecials[below(11)];
    x.sign_exponent |= sign;
    return x;
  }

  std::mt19937_64 random_;
};

void random_operations(Tally& tally, uint64_t count, uint64_t seed) {
  Operands operands(seed);
  static constexpr Operation kTwoOperands[] = {
      Operation::multiply, Operation::divide, Operation::add,
      Operation::less,     Operation::equal,
  };
  for (uint64_t i = 0; tally.comparisons < count; ++i) {
    const Extended a = operands.any();
    const Extended b = operands.partner(a);
    for (const Operation op : kTwoOperands) check(tally, op, a, b);
    check(tally, Operation::add, b, a);
    check(tally, Operation::to_double, a, a);
    check(tally, Operation::round_half_even, a, a);
    const Extended raw{operands.bits(), 0};
    check(tally, Operation::from_double, raw, raw);
    const Extended shifted{operands.bits() >> operands.below(64), 0};
    check(tally, Operation::from_uint64, shifted, shifted);
  }
}

// Every formula of the channel tables on every value a reply decodes to,
// each step compared.
void channel_formulas(Tally& tally) {
  static constexpr double kDivisors[] = {1, 10, 100, 1000};
  static constexpr Extended kFactors[] = {
      channels::kExtendedTen,
      channels::kExtendedHundred,
      channels::kExtendedThousand,
  };
  for (const double divisor : kDivisors) {
    for (int display = -1999; display <= 1999; ++display) {
      const double v = display / divisor;
      const Extended x = from_double(v);
      check(tally, Operation::from_double, {differential::double_bits(v), 0},
            {});
      check(tally, Operation::round_half_even, x, x);
      for (const Extended f : kFactors) {
        const Extended p = channels::soft::multiply(x, f);
        check(tally, Operation::multiply, x, f);
        check(tally, Operation::to_double, p, p);
        check(tally, Operation::round_half_even, p, p);
      }
      for (const Extended f :
           {channels::kExtendedTen, channels::kExtendedThousand}) {
        const Extended q = channels::soft::divide(x, f);
        check(tally, Operation::divide, x, f);
        check(tally, Operation::to_double, q, q);
      }
      const Extended s =
          channels::soft::add(channels::kExtendedKelvinOffset, x);
      check(tally, Operation::add, channels::kExtendedKelvinOffset, x);
      check(tally, Operation::to_double, s, s);
      check(tally, Operation::round_half_even, s, s);
      const Extended p = channels::soft::multiply(s, channels::kExtendedTen);
      check(tally, Operation::multiply, s, channels::kExtendedTen);
      check(tally, Operation::round_half_even, p, p);
    }
  }
}

// The number reader's steps: every power of ten it can form, times and
// over the largest significand and a few others, and the rounding to
// double of each.
void powers_of_ten(Tally& tally) {
  const Extended ten = channels::kExtendedTen;
  static constexpr uint64_t kSignificands[] = {1, 7, 123456789,
                                               9999999999999999999u};
  Extended power = channels::soft::from_uint64(1);
  for (int k = 0; k <= 4933; ++k) {
    for (const uint64_t n : kSignificands) {
      const Extended digits = channels::soft::from_uint64(n);
      check(tally, Operation::multiply, digits, power);
      check(tally, Operation::divide, digits, power);
      const Extended big = channels::soft::multiply(digits, power);
      const Extended small = channels::soft::divide(digits, power);
      check(tally, Operation::to_double, big, big);
      check(tally, Operation::to_double, small, small);
    }
    check(tally, Operation::multiply, power, ten);
    power = channels::soft::multiply(power, ten);
  }
}

}  // namespace

int main(int argc, char** argv) {
  process::init_floating_point();
  const uint64_t count =
      argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 10000000;
  const uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 2730;
  Tally tally;
  channel_formulas(tally);
  powers_of_ten(tally);
  random_operations(tally, count, seed);
  std::printf("%llu comparisons, %llu differences (seed %llu)\n",
              static_cast<unsigned long long>(tally.comparisons),
              static_cast<unsigned long long>(tally.differences),
              static_cast<unsigned long long>(seed));
  for (int op = 0; op < differential::kOperations; ++op) {
    std::printf("  %-16s %llu\n", differential::kOperationNames[op],
                static_cast<unsigned long long>(tally.by_operation[op]));
  }
  return tally.differences == 0 ? 0 : 1;
}
