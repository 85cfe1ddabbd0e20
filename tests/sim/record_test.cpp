#include "sim/record.h"

#include <gtest/gtest.h>

#include <string>

namespace sim {
namespace {

// The harness reads each line as words ending "at T ms"; a byte's kind
// comes first, its bytes in hexadecimal after it.
TEST(Record, EndsEachLineWithItsTimeToTheMicrosecond) {
  EXPECT_EQ(record_line("open", 0), "open at 0.000 ms\n");
  EXPECT_EQ(record_line("request 20", 1234.5678), "request 20 at 1234.568 ms\n");
  EXPECT_EQ(record_line(bytes_text("reply", std::string("\x00\xCB", 2)), 7),
            "reply 00 CB at 7.000 ms\n");
  EXPECT_EQ(bytes_text("on-open", ""), "on-open");
  EXPECT_EQ(record_line(after_text("open", 1200.25), 1250),
            "open after 1200.250 at 1250.000 ms\n");
}

}  // namespace
}  // namespace sim
