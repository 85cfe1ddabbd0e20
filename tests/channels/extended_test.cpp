// The extended type of this build (the x87's or the integer one) on the
// roundings the channels and the number reader depend on; and the integer
// arithmetic itself, which every build compiles, on the same cases.
#include "channels/extended.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "channels/soft_extended.h"
#include "tests/common/extended_precision.h"

namespace channels {
namespace {

// The top bit of the significand, which this format stores explicitly. A number is significand x
// 2^(exponent - 0x3FFF - 63), so kOne with exponent 0x3FFF is 1.0.
constexpr uint64_t kOne = uint64_t{1} << 63;
// Exponent 0x7FFF is kept for infinity and NaN, so the largest finite number has 0x7FFE and a
// significand of all ones.
constexpr Extended kMaxFinite{~uint64_t{0}, 0x7FFE};
constexpr Extended kMinNormal{kOne, 0x0001};

// The type's own == compares as numbers and takes +0 and -0, or two encodings of one value, as
// equal. The arithmetic tests need the exact encoding, hence this field-by-field check.
bool same_bits(Extended a, Extended b) {
  return a.significand == b.significand && a.sign_exponent == b.sign_exponent;
}

// One operation's two implementations side by side: the build's own and
// the integer one.
struct Implementation {
  const char* name;
  Extended (*from_double)(double);
  Extended (*multiply)(Extended, Extended);
  Extended (*divide)(Extended, Extended);
  Extended (*add)(Extended, Extended);
  double (*to_double)(Extended);
  int64_t (*round)(Extended);
  bool (*less)(Extended, Extended);
  bool (*equal)(Extended, Extended);
};

// The lambdas capture nothing, so they convert to the plain function pointers of the struct; they
// wrap the operators, while the integer functions fit as they are. A new operation needs an entry
// in both rows, in the order of the fields.
const Implementation kBuilds[] = {
    {"this build's", [](double v) { return extended(v); },
     [](Extended a, Extended b) { return a * b; },
     [](Extended a, Extended b) { return a / b; },
     [](Extended a, Extended b) { return a + b; },
     [](Extended x) { return to_double(x); },
     [](Extended x) { return round_half_even(x); },
     [](Extended a, Extended b) { return a < b; },
     [](Extended a, Extended b) { return a == b; }},
    {"integer", soft::from_double, soft::multiply, soft::divide, soft::add,
     soft::to_double, soft::round_half_even, soft::less, soft::equal},
};

// Makes GoogleTest show the name of a failing parameter rather than the bytes of its function
// pointers.
void PrintTo(const Implementation& implementation, std::ostream* out) {
  *out << implementation.name;
}

class ExtendedArithmetic
    : public ExtendedPrecisionTestWithParam<Implementation> {};

struct SumCase {
  Extended a, b, sum;
};

// Next to 1 the last bit is worth 2^-63, so adding 2^-64 is a tie: 1 stays, being even, while kOne
// | 1 is odd and goes up to kOne | 2. Adding 1.5 x 2^-64 is past the half and rounds up. In the
// last row 2^-64 - 1 is exact, because below 1 the last bit is worth 2^-64; the sign bit 0x8000
// turns exponent 0x3FFE into 0xBFFE.
TEST_P(ExtendedArithmetic, SumsRoundOnceAtTheSixtyFourthBit) {
  const Implementation& x = GetParam();
  const Extended one{kOne, 0x3FFF};
  const SumCase cases[] = {
      {one, {kOne, 0x3FFF - 63}, {kOne | 1, 0x3FFF}},  // 1 + 2^-63 is exact
      {one, {kOne, 0x3FFF - 64}, one},                 // a half: to even
      {{kOne | 1, 0x3FFF}, {kOne, 0x3FFF - 64}, {kOne | 2, 0x3FFF}},
      {one, {0xC000000000000000u, 0x3FFF - 64}, {kOne | 1, 0x3FFF}},
      {one, {kOne, 0xBFFF}, {0, 0}},  // 1 - 1 is +0
      {kMaxFinite, kMaxFinite, kExtendedInfinity},
      {{kOne, 0x3FFF - 64}, {kOne, 0xBFFF}, {~uint64_t{0}, 0xBFFE}},
  };
  for (const SumCase& c : cases) {
    EXPECT_TRUE(same_bits(x.add(c.a, c.b), c.sum))
        << x.name << " " << std::hex << c.a.significand << " + "
        << c.b.significand;
  }
}

TEST_P(ExtendedArithmetic, KelvinChannelsTakeTheExtendedOffset) {
  const Implementation& x = GetParam();
  const Extended ten = kExtendedTen;
  // 19.9 + 273.15 narrows to the double nearest 293.05; in double
  // arithmetic it would be 293.04999999999995.
  EXPECT_EQ(x.to_double(x.add(kExtendedKelvinOffset, x.from_double(19.9))),
            293.05);
  // (199.9 + 273.15) x 10 lies just above 4730.5; 20.5 gives 2936.5 exactly.
  EXPECT_EQ(x.round(x.multiply(
                x.add(kExtendedKelvinOffset, x.from_double(199.9)), ten)),
            4731);
  // This one is a true tie and goes to the even 2936, while the one above is past its half and
  // goes up. An offset first rounded to double could move either off its side.
  EXPECT_EQ(x.round(x.multiply(
                x.add(kExtendedKelvinOffset, x.from_double(20.5)), ten)),
            2936);
  // 10 x (the double nearest 1.05) lies above 10.5.
  EXPECT_EQ(x.round(x.multiply(x.from_double(1.05), ten)), 11);
}

TEST_P(ExtendedArithmetic, QuotientsAndProductsAtTheRangesEdges) {
  const Implementation& x = GetParam();
  const Extended two{kOne, 0x4000};
  EXPECT_TRUE(same_bits(x.multiply(kMaxFinite, two), kExtendedInfinity));
  // Below the normal range the significand loses bits, down to zero.
  EXPECT_TRUE(same_bits(x.divide(kMinNormal, two), {kOne >> 1, 0}));
  EXPECT_TRUE(same_bits(x.multiply({1, 0}, {kOne, 0x3FFE}), {0, 0}));
  EXPECT_TRUE(same_bits(x.multiply({3, 0}, {kOne, 0x3FFE}), {2, 0}));
  // The significand of 0.1 repeats the digit C without end; the part cut off is more than half a
  // unit, so the last digit goes up to D.
  EXPECT_TRUE(same_bits(x.divide(x.from_double(1), kExtendedTen),
                        {0xCCCCCCCCCCCCCCCDu, 0x3FFB}));
  EXPECT_EQ(x.to_double(x.divide(x.from_double(1), kExtendedTen)), 0.1);
}

// A double keeps 53 of the 64 significand bits, so the low 11 bits are dropped and 0x400 is
// exactly half a unit. Near the top of the range 0x3FF in those bits stays at the largest double,
// while all ones carry over to infinity. Below the normal range the unit is fixed at 2^-1074, and
// more bits go.
TEST_P(ExtendedArithmetic, NarrowsToDoubleHalvesToEven) {
  const Implementation& x = GetParam();
  const double tiny = std::numeric_limits<double>::denorm_min();
  const struct {
    Extended in;
    double out;
  } cases[] = {
      {{kOne | 0x400, 0x3FFF}, 1.0},                     // 1 + 2^-53
      {{kOne | 0xC00, 0x3FFF}, 1.0 + 0x1p-51},           // 1 + 3 x 2^-53
      {{kOne | 0x401, 0x3FFF}, 1.0 + 0x1p-52},           // just above
      {{0xC000000000000000u, 0x3FFF - 1074}, 2 * tiny},  // 1.5 x 2^-1074
      {{kOne, 0x3FFF - 1075}, 0.0},                      // 2^-1075
      {{~uint64_t{0}, 0x3FFF + 1023}, HUGE_VAL},         // rounds over
      {{0xFFFFFFFFFFFFFBFFu, 0x3FFF + 1023},
       std::numeric_limits<double>::max()},
      {kExtendedInfinity, HUGE_VAL},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(x.to_double(c.in), c.out)
        << x.name << " " << std::hex << c.in.significand << " "
        << c.in.sign_exponent;
  }
}

// 0.49999999999999994 is the double just below a half, which adding 0.5 and truncating in double
// arithmetic would turn into 1. 4294967297 is 2^32 + 1 and catches a result cut to 32 bits, and
// the large negative case is the last double above -2^63.
TEST_P(ExtendedArithmetic, RoundsToIntegersHalvesToEven) {
  const Implementation& x = GetParam();
  const struct {
    double in;
    int64_t out;
  } cases[] = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-0.5, 0},
      {0.49999999999999994, 0},
      {4294967297.0, 4294967297},
      {-9223372036854774784.0, -9223372036854774784},
      {0x1p-1074, 0},
      {-0.0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(x.round(x.from_double(c.in)), c.out) << x.name << " " << c.in;
  }
  // 2^62 + 1/2 exists only at extended precision.
  EXPECT_EQ(x.round({kOne | 1, 0x3FFF + 62}), 4611686018427387904);
  // With this exponent the last bit is worth a half, so the input is 2^62 + 1.5, and the tie goes
  // up to the even 2^62 + 2.
  EXPECT_EQ(x.round({kOne | 3, 0x3FFF + 62}), 4611686018427387906);
}

// Zeros of either sign are equal, negative numbers order against their magnitude, and a NaN is
// neither equal to itself nor less than anything. Exponents 0 and 1 have the same scale, which is
// why {kOne, 0} equals kMinNormal although its bits differ.
TEST_P(ExtendedArithmetic, ComparesAsNumbers) {
  const Implementation& x = GetParam();
  const Extended nan{0xC000000000000000u, 0x7FFF};
  const Extended one = x.from_double(1), minus_one = x.from_double(-1);
  EXPECT_TRUE(x.equal(x.from_double(0.0), x.from_double(-0.0)));
  EXPECT_FALSE(x.less(x.from_double(-0.0), x.from_double(0.0)));
  EXPECT_TRUE(x.less(minus_one, one));
  EXPECT_FALSE(x.less(one, minus_one));
  EXPECT_TRUE(x.less(x.from_double(-2), minus_one));
  EXPECT_TRUE(x.less(kMaxFinite, kExtendedInfinity));
  EXPECT_TRUE(x.less({1, 0}, kMinNormal));
  EXPECT_TRUE(x.equal({kOne, 0}, kMinNormal));  // a pseudo-denormal
  EXPECT_FALSE(x.equal(nan, nan));
  EXPECT_FALSE(x.less(nan, one));
  EXPECT_FALSE(x.less(one, nan));
}

INSTANTIATE_TEST_SUITE_P(BothKinds, ExtendedArithmetic,
                         testing::ValuesIn(kBuilds));

TEST(ExtendedConstants, AreTheNearestExtendedNumbers) {
  // 273.15 = 27315 / 100: its significand, 273.15 x 2^55, ends in a
  // repeating 3 that rounds down; the factors are exact.
  const Extended hundred = soft::from_uint64(100);
  // Dividing two exact integers rounds just once, at 64 bits. Starting from the double 273.15
  // would bring in an error already made at 53 bits.
  EXPECT_TRUE(same_bits(soft::divide(soft::from_uint64(27315), hundred),
                        kExtendedKelvinOffset));
  EXPECT_TRUE(same_bits(soft::from_uint64(10), kExtendedTen));
  EXPECT_TRUE(same_bits(hundred, kExtendedHundred));
  EXPECT_TRUE(same_bits(soft::from_uint64(1000), kExtendedThousand));
  EXPECT_TRUE(same_bits(soft::from_double(0.5), kExtendedHalf));
}

}  // namespace
}  // namespace channels
