/*
 * Checks the numbers and labels that analog channels give for a meter range code, a channel number
 * and a value v, in an integer form and a real form. Tables of single cells go through
 * parameterized tests that call one function per row and compare the result exactly. A cell that
 * has no value is expected to give 777, and a cell without a label an empty string. The last test
 * relies on those two markers: it walks the 256 codes over the channels and lists where label and
 * value disagree, so a cell added to one table alone shows up there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "channels/analog_inputs.h"
#include "meter/range_codes.h"
#include "tests/common/extended_precision.h"

namespace channels {
namespace {

using namespace meter;

// A row holds the three arguments and the number expected. An expected 777 means the code has no
// value on that channel, so a row for a served channel should not use a v that scales to 777.
struct IntegerCase {
  RangeCode code;
  int32_t channel;
  double v;
  int32_t expected;
};

class IntegerChannelValue : public ExtendedPrecisionTestWithParam<IntegerCase> {
};

// The value is scaled first and rounded to an integer afterwards, with halves going to the even
// neighbour: 12.5 gives 12 and 13.5 gives 14. Rounding halves away from zero would fail the first,
// and truncating would fail the second.
TEST_P(IntegerChannelValue, ScalesAtExtendedPrecision) {
  const IntegerCase& c = GetParam();
  EXPECT_EQ(integer_channel_value(c.code, c.channel, c.v), c.expected)
      << "code " << int{c.code} << " channel " << c.channel << " v " << c.v;
}

INSTANTIATE_TEST_SUITE_P(
    Cells, IntegerChannelValue,
    testing::Values(
        IntegerCase{kDcVolts2, 0, 1.234, 1234},
        IntegerCase{kDcVolts200m, 0, 56.7, 567},
        IntegerCase{kDcVolts200m, 1, 56.7, 33335},
        IntegerCase{kDcVolts200, 0, 12.5, 12},
        IntegerCase{kDcVolts200, 0, 13.5, 14},
        IntegerCase{kDcVolts200, 0, -12.5, -12},
        IntegerCase{kDcVolts200, 3, -199.9, 30769},
        // 10 x (the double nearest 1.05) lies above 10.5 before narrowing.
        IntegerCase{kDcAmps20, 4, 1.05, 11},
        IntegerCase{kDcVolts2, 1, -0.5, 32268},
        IntegerCase{kCelsius200, 4, 25, 298},
        IntegerCase{kCelsius2000, 2, -273, 0},
        IntegerCase{kFarads2000p, 1, 1999, 1999},
        IntegerCase{kFrequency, 0, 12340.0, 12340000},
        IntegerCase{kFrequency, 1, 12340.0, 12340},
        IntegerCase{kDiode, 0, 0.567, 567},
        IntegerCase{kOhms200k, 1, 150.0, 15000},
        IntegerCase{kOhms200k, 2, 150.0, 150},
        IntegerCase{kAcVolts200m, 2, 1.5, 1500},
        IntegerCase{kAcAmps200u, 1, 199.9, 1999},
        // Channels a code does not serve, codes without a row, the hold.
        IntegerCase{kDcVolts2, 2, 1.0, 777},
        IntegerCase{kFarads2000p, 2, 1.0, 777}, IntegerCase{7, 0, 1.0, 777},
        IntegerCase{kHold, 0, 1.0, 777},
        IntegerCase{kTemperature67, 0, 1.0, 777},
        IntegerCase{kDcVolts2, 5, 1.0, 777},
        IntegerCase{kDcVolts2, -1, 1.0, 777},
        IntegerCase{kDcVolts2, 11, 1.0, 777}));

// Like the integer row, but v and the result are both doubles, and 777.0 marks a channel without a
// value.
struct RealCase {
  RangeCode code;
  int32_t channel;
  double v;
  double expected;
};

class RealChannelValue : public ExtendedPrecisionTestWithParam<RealCase> {};

// The result must be the one double nearest to the extended-precision value. Rounding an
// intermediate step to double as well can land on its neighbour, which the tolerance of an
// approximate comparison would hide.
TEST_P(RealChannelValue, ScalesAndRoundsOnceToDouble) {
  const RealCase& c = GetParam();
  const double value = real_channel_value(c.code, c.channel, c.v);
  // Comparing the bytes rejects a neighbouring double and also a zero of the wrong sign, which ==
  // would accept.
  EXPECT_EQ(std::memcmp(&value, &c.expected, sizeof value), 0)
      << "code " << int{c.code} << " channel " << c.channel << ": " << value;
}

// Channel 3 of kCelsius200 is a rounded integer even in the real form: (20.0 + 273.15) x 10 =
// 2931.5 goes to the even 2932, and adding 32768 gives 35700. With 20.5 the half 2936.5 goes down
// to 2936, giving 35704. The same channel number can scale differently from the integer form:
// 150.0 on channel 1 of kOhms200k is 15.0 here and 15000 there.
INSTANTIATE_TEST_SUITE_P(
    Cells, RealChannelValue,
    testing::Values(RealCase{kDcVolts2, 0, 1.234, 1234.0},
                    RealCase{kDcVolts200, 0, -1.5, -1.5},
                    RealCase{kCelsius200, 3, 20.0, 35700.0},
                    RealCase{kCelsius200, 3, 20.5, 35704.0},
                    RealCase{kCelsius200, 3, 199.9, 37499.0},
                    // v + 273.15 at extended precision: the double nearest
                    // 293.05, where a double sum would give the one below it.
                    RealCase{kCelsius200, 2, 19.9, 293.05000000000001},
                    RealCase{kCelsius2000, 1, 19.9, 293.05000000000001},
                    RealCase{kCelsius200, 2, 20.0, 293.15},
                    RealCase{kFrequency, 1, 1500.0, 1.5},
                    RealCase{kOhms200k, 1, 150.0, 15.0},
                    RealCase{kOhms200k, 2, 150.0, 150.0},
                    RealCase{kTemperature67, 0, -12.5, -12.5},
                    RealCase{kDiode, 0, 0.567, 0.567},
                    RealCase{kOhms200, 1, 0.1, 1.0},
                    RealCase{kDcAmps200u, 2, 1.0, 777.0},
                    RealCase{kDcVolts2, 3, 1.0, 777.0},
                    RealCase{7, 0, 1.0, 777.0}, RealCase{kHold, 0, 1.0, 777.0},
                    RealCase{kDcVolts2, 4, 1.0, 777.0},
                    RealCase{kDcVolts2, -1, 1.0, 777.0}));

using RealChannelIdentity = ExtendedPrecisionTest;

// Channel 0 must hand v back untouched, so even a trip through extended precision may not change
// it. The sign of zero is checked apart because -0.0 == 0.0 holds.
TEST_F(RealChannelIdentity, KeepsVBitForBit) {
  const double v = 56.7;
  EXPECT_EQ(real_channel_value(kCelsius200, 0, v), v);
  // Zero decodes as +0.0 and stays so.
  EXPECT_FALSE(std::signbit(real_channel_value(kCelsius200, 0, 0.0)));
}

// The real flag picks the table to ask, since the same code and channel can carry different labels
// in each: channel 1 of kDcVolts200 is "V +32768 =" in one and "10*V " in the other.
struct NameCase {
  bool real;
  RangeCode code;
  int32_t channel;
  const char* name;
};

class ChannelName : public testing::TestWithParam<NameCase> {};

TEST_P(ChannelName, IsTheExactLabel) {
  const NameCase& c = GetParam();
  const char* name = c.real ? real_channel_name(c.code, c.channel)
                            : integer_channel_name(c.code, c.channel);
  // Stops this case on a null pointer, because building a std::string from one is undefined. A
  // missing label is an empty string, not null.
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::string(name), c.name);
}

// Spacing is part of a label: "V +32768 =" and "V + 32768 =" belong to different codes, and "V "
// keeps its trailing blank. The literals are split after \xB5 and \xB0 because a hex escape takes
// in every hex digit that follows, so an A, C or F directly behind it would become part of the
// escape.
INSTANTIATE_TEST_SUITE_P(
    Labels, ChannelName,
    testing::Values(NameCase{false, kDcVolts200m, 0, "mV*10 ="},
                    NameCase{false, kDcVolts200m, 1, "mV*10 +32768 ="},
                    NameCase{false, kDcVolts200m, 2, ""},
                    NameCase{false, kDcVolts200, 1, "V +32768 ="},
                    NameCase{false, kDcVolts1000, 1, "V + 32768 ="},
                    NameCase{false, kDcAmps20m, 3,
                             "\xB5"
                             "A +32768"},
                    NameCase{false, kDcAmps200u, 3,
                             "\xB5"
                             "A +32768 ="},
                    NameCase{false, kFahrenheit200, 3,
                             "\xB0"
                             "F*10 +32768"},
                    NameCase{false, kCelsius200, 3,
                             "\xB0"
                             "C*10+32768"},
                    NameCase{false, kCelsius200, 4, "Kelvin"},
                    NameCase{false, kFarads2000p, 1, ""},
                    NameCase{false, kFrequency, 1, "kHz"},
                    NameCase{false, kHold, 0, ""}, NameCase{false, 7, 0, ""},
                    NameCase{false, kDcVolts200m, 7, ""},
                    NameCase{false, kDcVolts200m, -1, ""},
                    NameCase{true, kDcVolts200m, 0, "mV*10 ="},
                    NameCase{true, kDcVolts200m, 1, ""},
                    NameCase{true, kDcVolts200, 0, "V "},
                    NameCase{true, kDcVolts200, 1, "10*V "},
                    NameCase{true, kOhms200, 1, "ohms"},
                    NameCase{true, kDcAmps200u, 2,
                             "\xB5"
                             "A ="},
                    NameCase{true, kCelsius200, 1,
                             "\xB0"
                             "C*10"},
                    NameCase{true, kCelsius200, 2, "Kelvin"},
                    NameCase{true, kCelsius200, 3, ""},
                    NameCase{true, kTemperature67, 0, ""},
                    NameCase{true, kAcAmps200u, 1,
                             "\xB5"
                             "A alt"},
                    NameCase{true, kDcVolts200m, 4, ""}));

// Both tables key on the same codes: every code a label table names has a
// value on that channel, apart from the few cells that differ on purpose.
using ChannelTables = ExtendedPrecisionTest;

// One place in the tables. The equality operator lets EXPECT_EQ compare whole vectors of cells.
struct Cell {
  int code;
  int32_t channel;
  bool operator==(const Cell& other) const {
    return code == other.code && channel == other.channel;
  }
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Cell.
// With it a failure lists codes and channels instead of raw bytes.
void PrintTo(const Cell& cell, std::ostream* out) {
  *out << "{code " << cell.code << ", channel " << cell.channel << "}";
}

TEST_F(ChannelTables, AgreeOnWhichChannelsServeWhichCodes) {
  std::vector<Cell> integer_differences;
  std::vector<Cell> real_differences;
  // The counter is an int so that it can reach 256 and end the loop, whatever the width of
  // RangeCode.
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<RangeCode>(code);
    for (int32_t channel = 0; channel < kIntegerChannels; ++channel) {
      const bool named = integer_channel_name(c, channel)[0] != '\0';
      // Probing with 1.0 works as long as no served channel turns 1.0 into 777; a new scale or
      // offset that did so would look like a channel without a value.
      const bool valued = integer_channel_value(c, channel, 1.0) != 777;
      if (named != valued) integer_differences.push_back({code, channel});
    }
    for (int32_t channel = 0; channel < kRealChannels; ++channel) {
      const bool named = real_channel_name(c, channel)[0] != '\0';
      const bool valued = real_channel_value(c, channel, 1.0) != 777.0;
      if (named != valued) real_differences.push_back({code, channel});
    }
  }
  // The lists are in loop order, by code and then by channel, and the expected ones must be too.
  // The cell here has a value but no label, as the kFarads2000p rows above show for channel 1.
  EXPECT_EQ(integer_differences, (std::vector<Cell>{{32, 1}}));
  // The differences go both ways: the kDcAmps200u rows show a label without a value on channel 2,
  // while channel 3 of kCelsius200 and channel 0 of kTemperature67 have a value without a label.
  EXPECT_EQ(real_differences, (std::vector<Cell>{{48, 2}, {66, 3}, {67, 0}}));
}

}  // namespace
}  // namespace channels
