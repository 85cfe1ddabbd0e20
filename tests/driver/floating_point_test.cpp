// The floating-point set-up the x87 builds rely on: the x87 unit at 64-bit
// precision with round-to-nearest after start-up, whatever the loader left,
// and real double arithmetic for double.
#include "process/floating_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "channels/analog_scaling.h"
#include "channels/extended.h"
#include "driver/number_reader.h"
#include "process/process_layer.h"
#include "tests/common/extended_precision.h"

namespace driver {
namespace {

uint16_t x87_control_word() {
  uint16_t control;
  asm volatile("fnstcw %0" : "=m"(control));
  return control;
}

// Every test starts with the x87 unit as a Windows loader may leave it:
// 53-bit precision, round to nearest. A test whose arithmetic needs the
// 64-bit significand must set it itself (ExtendedPrecisionTest), as the
// driver's start-up does, or it fails here in both builds.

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

long double native(channels::Extended x) {
  long double v = 0;
  std::memcpy(&v, &x.significand, sizeof x.significand);
  std::memcpy(reinterpret_cast<unsigned char*>(&v) + 8, &x.sign_exponent,
              sizeof x.sign_exponent);
  return v;
}

using ExtendedLiterals = ExtendedPrecisionTest;

TEST_F(ExtendedLiterals, TheConstantsAreTheCompilersLiterals) {
  EXPECT_EQ(native(channels::kExtendedKelvinOffset), 273.15L);
  EXPECT_EQ(native(channels::kExtendedTen), 10.0L);
  EXPECT_EQ(native(channels::kExtendedHundred), 100.0L);
  EXPECT_EQ(native(channels::kExtendedThousand), 1000.0L);
  EXPECT_EQ(native(channels::kExtendedHalf), 0.5L);
  EXPECT_EQ(native(channels::kExtendedInfinity), HUGE_VALL);
}

TEST_F(ExtendedLiterals, TheNumberReadersPowersAreTheLiterals) {
  // The reader's value worked out again with the compiler's literals for
  // 10^(2^i), for every exponent the grammar lets through.
  constexpr long double kPowers[] = {
      1e1L,   1e2L,   1e4L,   1e8L,    1e16L,   1e32L,   1e64L,
      1e128L, 1e256L, 1e512L, 1e1024L, 1e2048L, 1e4096L,
  };
  auto power = [&](int64_t k) {
    long double result = 1.0L;
    for (const long double p : kPowers) {
      if (k & 1) result *= p;
      k >>= 1;
    }
    return result;
  };
  for (const uint64_t digits : {uint64_t{1}, uint64_t{9999999999999999999u}}) {
    for (int64_t k = -4999; k <= 4999; ++k) {
      const std::string word = std::to_string(digits) + "e" + std::to_string(k);
      const long double d = static_cast<long double>(digits);
      const long double magnitude = k >= 0 ? d * power(k) : d / power(-k);
      const NumberResult got = read_number(word, '.');
      if (std::isinf(magnitude)) {
        EXPECT_EQ(got.status, NumberStatus::not_a_number) << word;
      } else if (magnitude >= 0x1.fffffffffffff8p1023L) {
        EXPECT_EQ(got.status, NumberStatus::overflow) << word;
      } else {
        ASSERT_EQ(got.status, NumberStatus::ok) << word;
        EXPECT_EQ(got.value, static_cast<double>(magnitude)) << word;
      }
    }
  }
}

}  // namespace
}  // namespace driver
