#include "channels/rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/common/extended_precision.h"

namespace channels {
namespace {

struct RoundCase {
  double x;
  int32_t expected;
};

class RoundToInt32 : public ExtendedPrecisionTestWithParam<RoundCase> {};

TEST_P(RoundToInt32, HalvesToEvenAndKeepsTheLow32Bits) {
  const auto rounded = round_to_int32(GetParam().x);
  ASSERT_TRUE(rounded.has_value());
  EXPECT_EQ(*rounded, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundToInt32,
    testing::Values(RoundCase{2.5, 2}, RoundCase{3.5, 4}, RoundCase{-0.5, 0},
                    RoundCase{-2.5, -2}, RoundCase{-3.5, -4}, RoundCase{0.7, 1},
                    RoundCase{-0.0, 0}, RoundCase{0.49999999999999994, 0},
                    RoundCase{4294967297.0, 1},
                    RoundCase{2147483648.0, -2147483647 - 1},
                    RoundCase{-2147483649.0, 2147483647},
                    // The largest double below 2^63 still rounds.
                    RoundCase{9223372036854774784.0, -1024}));

using RoundToInt32Limits = ExtendedPrecisionTest;

TEST_F(RoundToInt32Limits, RefusesMagnitudesOf2To63AndMore) {
  EXPECT_FALSE(round_to_int32(9223372036854775808.0).has_value());
  EXPECT_FALSE(round_to_int32(-9223372036854775808.0).has_value());
  EXPECT_FALSE(round_to_int32(1e19).has_value());
  EXPECT_FALSE(round_to_int32(1e308).has_value());
}

using RoundHalfEven = ExtendedPrecisionTest;

TEST_F(RoundHalfEven, WorksOnTheExtendedValue) {
  // 10 times the double nearest 1.05 lies just above 10.5 in extended;
  // volatile, so that the product is formed at run time, not folded.
  volatile double near_1_05 = 1.05;
  EXPECT_EQ(round_half_even(extended(near_1_05) * kExtendedTen), 11);
  EXPECT_EQ(round_half_even(extended(12.5)), 12);
  EXPECT_EQ(round_half_even(extended(13.5)), 14);
  EXPECT_EQ(round_half_even(extended(-12.5)), -12);
}

using RoundToSingle = ExtendedPrecisionTest;

TEST_F(RoundToSingle, RoundsToNearestAndRefusesOverflow) {
  EXPECT_EQ(*round_to_single(1.5), 1.5f);
  EXPECT_EQ(*round_to_single(0.1), 0.1f);
  EXPECT_EQ(*round_to_single(1e-50), 0.0f);
  EXPECT_EQ(*round_to_single(std::numeric_limits<float>::max()),
            std::numeric_limits<float>::max());
  EXPECT_FALSE(round_to_single(1e39).has_value());
  EXPECT_FALSE(round_to_single(-1e39).has_value());
  // Up to the midpoint between the largest single and 2^128, the nearest
  // single is the largest one; the midpoint itself goes to the even 2^128.
  const double midpoint = 340282356779733661637539395458142568448.0;
  EXPECT_EQ(*round_to_single(std::nextafter(midpoint, 0.0)),
            std::numeric_limits<float>::max());
  EXPECT_FALSE(round_to_single(midpoint).has_value());
}

}  // namespace
}  // namespace channels
