/*
 * Follows raw meter replies through to what the user is told. The bytes are decoded into a
 * meaning, a LineSchedule wraps the same bytes in a timed reply, and reading_cause weighs the two
 * together to pick one cause. That cause then decides the exit status and, carried in an Examined,
 * the reasons and advice in English and French. The driver's answers are computed from the bytes
 * alone, so they can be checked against what the words claim.
 */
#include "diagnosis/reading_report.h"

#include <gtest/gtest.h>

#include "channels/analog_inputs.h"
#include "diagnosis/cause.h"
#include "diagnosis/reply_words.h"
#include "meter/reply_meaning.h"
#include "meter/timed_exchange.h"
#include "readings/log_status.h"
#include "tests/common/bytes.h"
#include "tests/common/line_schedule.h"

namespace diagnosis {

using meter::hex_bytes;
using meter::interpret_reply;
using meter::ReplyMeaning;
using meter::TimedReply;
using readings::Cause;
using text::Language;

namespace {

TEST(ReplyMeaning, DisplayAndPlausibility) {
  struct Case {
    std::string reply;
    std::string display;
    // 0 is a usable reading, 4 a five-byte reply that is refused as implausible or on HOLD, and 3
    // a reply of fewer than five bytes. Length counts even when the number is readable: four bytes
    // still display 1.234 but give 3.
    int status;
  };
  // The first two rows differ only in the lowest bit of the third byte, which carries the sign.
  // The fourth byte helps place the point: 0xCB goes with 1.234, 0x4B with 12.34. Without that
  // byte, 0x13 alone yields 1200.
  const Case cases[] = {
      {bytes({0, 0x01, 0x13, 0xCB, 0}), "1.234", 0},
      {bytes({0, 0x01, 0x12, 0xCB, 0}), "-1.234", 0},
      {bytes({0, 0x00, 0xA9, 0xB9, 0}), "56.7", 0},
      // Frequency: the displayed kHz number, whatever the sign bit.
      {bytes({0, 0x05, 0x12, 0x4B, 0}), "12.34", 0},
      {bytes({0, 0x00, 0x00, 0x00, 0}), "0", 0},
      {bytes({0, 0x42, 0x01, 0xC0, 0}), "0.000", 0},
      // Tens digit 10: decodes as the driver decodes it, but no meter sends
      // it.
      {bytes({0, 0x03, 0x41, 0x01, 0}), "100", 4},
      {bytes({0, 0x07, 0x13, 0xCB, 0}), "1.234", 4},
      {bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), "2.665", 4},
      // HOLD: the meter's own code, but no channel has a value for it.
      {bytes({0, 0xFF, 0x01, 0x20, 0}), "1", 4},
      {bytes({0, 0xFF, 0x13, 0xCB, 0}), "1.234", 4},
      {bytes({0, 0x01, 0x13, 0xCB}), "1.234", 3},
      {bytes({0, 0x01, 0x13}), "1200", 3},
      {bytes({0, 0x01}), "", 3},
      {"", "", 3},
  };
  for (const Case& c : cases) {
    const ReplyMeaning meaning = interpret_reply(c.reply);
    EXPECT_EQ(meaning.display, c.display) << hex_bytes(c.reply);
    // The vector holds one entry per reply byte, so an empty reply gets an empty vector.
    const TimedReply reply =
        meter::LineSchedule()
            .open(0)
            .ask(1000, c.reply, std::vector<uint32_t>(c.reply.size(), 1),
                 c.reply.size() == 5 ? 1 : 1001)
            .reply();
    EXPECT_EQ(status_code(exit_status(reading_cause(reply, meaning, false))),
              c.status)
        << hex_bytes(c.reply);
  }
}

TEST(ReplyMeaning, HoldSaysSoAndWhatToDo) {
  const std::string hold = bytes({0, 0xFF, 0x13, 0xCB, 0});
  Examined examined;
  examined.reply =
      meter::LineSchedule().open(0).ask(1000, hold, {1, 1, 1, 1, 1}, 1).reply();
  examined.meaning = interpret_reply(hold);
  examined.cause = reading_cause(examined.reply, examined.meaning, false);
  EXPECT_TRUE(examined.meaning.hold);
  EXPECT_FALSE(examined.meaning.plausible);
  // The reply is also implausible, so this pins that HOLD wins over not_plausible.
  EXPECT_EQ(examined.cause, Cause::hold);
  // What the words say of the driver is what it answers.
  for (const auto& answer : driver_answers(hold, '.')) {
    EXPECT_EQ(answer.line, "777") << answer.command;
  }
  // Comparing the whole vector also proves that no second reason is added.
  EXPECT_EQ(cause_reasons(examined, Language::en),
            std::vector<std::string>{
                "the meter is on HOLD (display frozen): the driver answers 777 "
                "on every channel"});
  EXPECT_EQ(cause_reasons(examined, Language::fr),
            std::vector<std::string>{"le multim\u00E8tre est en mode HOLD "
                                     "(affichage fig\u00E9) : le pilote "
                                     "r\u00E9pond 777 sur chaque canal"});
  EXPECT_EQ(cause_advice(examined, Language::en),
            "release HOLD on the meter, then try again.");
  // The one-line forms give the same reason and the same advice.
  for (Language language : {Language::en, Language::fr}) {
    const std::string line = reading_words(examined, language);
    const std::string reason = cause_reasons(examined, language).at(0);
    const std::string advice = cause_advice(examined, language);
    // Position 0 means the line starts with the reason; the next check means it ends with the
    // advice. What joins them is left open.
    EXPECT_EQ(line.find(reason), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - advice.size()), advice);
  }
  // A HOLD code in a cut reply is a cut reply.
  EXPECT_FALSE(interpret_reply(hold.substr(0, 4)).hold);
}

TEST(DriverAnswers, TheCommandAsTypedAndTheNameInUtf8) {
  // 20.0 degC.
  const auto answers = driver_answers(bytes({0, 0x42, 0x11, 0x80, 0}), ',');
  // Must stop the test on a wrong count, since fixed positions up to 7 are indexed below.
  ASSERT_EQ(answers.size(), 9u);
  EXPECT_EQ(answers[4].command, "ea 4");
  // 20.0 degrees Celsius is 293.15 kelvin, answered as a whole number.
  EXPECT_EQ(answers[4].line, "293");
  EXPECT_EQ(answers[7].command, "ead 2");
  EXPECT_EQ(answers[0].name, "\u00B0C");
}

}  // namespace
}  // namespace diagnosis
