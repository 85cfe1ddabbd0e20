// The floating-point set-up the x87 builds rely on: the x87 unit at 64-bit
// precision with round-to-nearest after start-up, whatever the loader left,
// and real double arithmetic for double.
#include "process/floating_point.h"

#include <gtest/gtest.h>

#include <limits>

#include "channels/analog_scaling.h"
#include "process/process_layer.h"

namespace driver {
namespace {

// Every test starts with the x87 unit as a Windows loader may leave it:
// 53-bit precision, round to nearest. A test whose arithmetic needs the
// 64-bit significand must set it itself (ExtendedPrecisionTest), as the
// driver's start-up does, or it fails here in both builds.
uint16_t x87_control_word() {
  uint16_t control;
  asm volatile("fnstcw %0" : "=m"(control));
  return control;
}

class LoaderX87State : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    const uint16_t loader_state = 0x027F;
    asm volatile("fldcw %0" : : "m"(loader_state));
  }
};

const bool kLoaderStateBeforeEachTest = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new LoaderX87State);
  return true;
}();

TEST(FloatingPoint, TestsStartAt53BitPrecision) {
  EXPECT_EQ(x87_control_word() & 0x0F00, 0x0200);
  volatile long double one = 1.0L;
  volatile long double tiny = 1.0L / 9223372036854775808.0L;  // 2^-63
  EXPECT_EQ(one + tiny, one);
}

TEST(FloatingPoint, StartUpSetsThe64BitPrecisionAndRoundToNearest) {
  // Spoil the state a Windows loader may leave (53-bit precision, round
  // toward zero), then let the whole start-up step set it.
  uint16_t spoiled = 0x0E7F;
  asm volatile("fldcw %0" : : "m"(spoiled));
  process::start_up();
  EXPECT_EQ(x87_control_word() & 0x0F00, 0x0300);

  volatile long double one = 1.0L;
  volatile long double tiny = 1.0L / 9223372036854775808.0L;  // 2^-63
  EXPECT_NE(one + tiny, one);
  volatile long double third = one / 3.0L;
  EXPECT_LT(third * 3.0L, 1.0000000000000000001L);
}

TEST(FloatingPoint, TheChannelsAnswersDependOnTheStartUp) {
  // (199.9 + 273.15) x 10 lies just above 4730.5 at 64-bit precision; at
  // the loader's 53 bits the sum loses that excess and the half goes to
  // the even neighbour.
  const double at_53_bits =
      channels::apply_real_scale(channels::RealScale::kelvin_x10_o, 199.9);
  process::start_up();
  const double at_64_bits =
      channels::apply_real_scale(channels::RealScale::kelvin_x10_o, 199.9);
  EXPECT_EQ(at_64_bits, 37499.0);
  EXPECT_EQ(at_53_bits, 37498.0);
}

TEST(FloatingPoint, DoubleArithmeticHasNoExcessPrecision) {
  // With x87 excess range the product would survive the division.
  volatile double big = 1e308;
  volatile double ten = 10.0;
  const double product = big * ten;
  EXPECT_EQ(product / ten, std::numeric_limits<double>::infinity());
  // With x87 excess precision the sum would keep the small addend.
  volatile double one = 1.0;
  volatile double half_ulp = 1.1102230246251565e-16;  // 2^-53
  const double sum = one + half_ulp;
  EXPECT_EQ(sum - one, 0.0);
}

}  // namespace
}  // namespace driver
