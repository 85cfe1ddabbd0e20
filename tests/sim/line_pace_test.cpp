#include "sim/line_pace.h"

#include <gtest/gtest.h>

namespace sim {
namespace {

TEST(LinePace, BytesBackToBackKeepNineThousandSixHundredBaud) {
  LinePace line;
  // A reply ready at 100 ms: its fifth byte is in 5.2 ms later, each byte
  // from the line's own deadline, so that a late wake-up adds nothing.
  double last = 0;
  for (int k = 1; k <= 5; ++k) last = byte_lands(line, 100);
  EXPECT_NEAR(last - 100, 5.208, 0.001);
  // A byte ready once the line is idle again takes its own time alone.
  EXPECT_NEAR(byte_lands(line, 200) - 200, 1.0417, 0.0001);
  // A flood: 960 bytes a second, never more, and none before it starts.
  EXPECT_EQ(bytes_landed(0, 1000, 100000), 960u);
  EXPECT_EQ(bytes_landed(0, 1000, 64), 64u);
  EXPECT_EQ(bytes_landed(50, 50.5, 64), 0u);
  EXPECT_EQ(bytes_landed(50, 10, 64), 0u);
}

TEST(LinePace, AnUnpacedLineTakesNoTime) {
  LinePace line{false, 0};
  EXPECT_EQ(byte_lands(line, 100), 100);
  EXPECT_EQ(byte_lands(line, 100), 100);
  EXPECT_EQ(line.free_ms, 0);
}

}  // namespace
}  // namespace sim
