// The driver's own record names what it saw within its second by the
// causes' keywords: the port, then the reply's bytes alone.
#include "readings/log_status.h"

#include <gtest/gtest.h>

#include <string>

#include "meter/range_codes.h"
#include "meter/reply_encoder.h"

namespace readings {
namespace {

TEST(DriverCause, FromThePortAndTheReplyAlone) {
  const std::string good =
      meter::encode_reply(meter::kDcVolts2, {false, 1234, 1000});
  const std::string hold = meter::encode_reply(meter::kHold, {false, 0, 1});
  // A code of no range: five bytes, but no reading of this meter.
  const std::string unknown = meter::encode_reply(0x7E, {false, 1234, 1000});
  struct Case {
    const char* what;
    bool opened;
    std::string reply;
    Cause cause;
    std::string_view keyword;
  };
  const Case cases[] = {
      {"a reading", true, good, Cause::ok, "ok"},
      {"nothing", true, "", Cause::no_reply, "no_reply"},
      {"one byte (an echo too)", true, " ", Cause::short_reply, "short"},
      {"four bytes", true, good.substr(0, 4), Cause::short_reply, "short"},
      {"HOLD", true, hold, Cause::hold, "hold"},
      {"a code of no range", true, unknown, Cause::not_plausible,
       "not_plausible"},
      {"digits above 9", true, std::string("\x00\x01\xFF\xFF\x00", 5),
       Cause::not_plausible, "not_plausible"},
      // A port that did not open collects nothing, whatever came before.
      {"no port", false, "", Cause::open_failed, "open_failed"},
  };
  for (const Case& c : cases) {
    const Cause cause = driver_cause(c.opened, meter::interpret_reply(c.reply));
    EXPECT_EQ(cause, c.cause) << c.what;
    EXPECT_EQ(csv_keyword(cause), c.keyword) << c.what;
  }
}

TEST(CauseKeywords, OneDistinctKeywordPerCause) {
  for (size_t i = 0; i < kCauseKeywordCount; ++i) {
    EXPECT_FALSE(kCauseKeywords[i].keyword.empty()) << i;
    for (size_t j = 0; j < i; ++j) {
      EXPECT_NE(kCauseKeywords[i].keyword, kCauseKeywords[j].keyword) << i;
    }
  }
  EXPECT_EQ(csv_keyword(static_cast<Cause>(kCauseKeywordCount)), "");
}

}  // namespace
}  // namespace readings
