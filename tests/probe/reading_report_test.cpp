#include "probe/reading_report.h"

#include <gtest/gtest.h>

#include "probe/channel_guide.h"
#include "probe/describe.h"
#include "probe/range_words.h"

namespace probe {
namespace {

std::string bytes(std::initializer_list<int> values) {
  std::string text;
  for (int v : values) text += static_cast<char>(v);
  return text;
}

TEST(ReplyMeaning, DisplayAndPlausibility) {
  struct Case {
    std::string reply;
    std::string display;
    int status;
  };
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
    EXPECT_EQ(reply_status(meaning), c.status) << hex_bytes(c.reply);
    EXPECT_EQ(
        implausibility_reasons(meaning, ShortReply{}, Language::en).empty(),
        c.status == 0)
        << hex_bytes(c.reply);
  }
}

TEST(ShortReply, TheTimesNameTheCause) {
  struct Case {
    std::string bytes;
    std::vector<uint32_t> arrival_ms;
    uint32_t total_ms;
    ShortReply::Cause cause;
    uint32_t ms;
    std::string reason;  // the first reason, in English
  };
  const std::string good = bytes({0, 0x01, 0x13, 0xCB, 0});
  const Case cases[] = {
      {good, {1, 1, 1, 1, 1}, 1, ShortReply::unknown, 0, ""},
      {"",
       {},
       1001,
       ShortReply::unknown,
       0,
       "no reply: the meter is switched off, its serial output is off, or it "
       "is not on this port"},
      {good.substr(0, 3),
       {10, 20, 30},
       1001,
       ShortReply::unknown,
       0,
       "the reply was cut short: 3 of 5 bytes; check the cable and its "
       "connectors"},
      {"",
       {},
       2,
       ShortReply::line_ended,
       2,
       "the line ended after 2 ms, before the deadline: the adapter was "
       "unplugged or the port failed; plug it in again, then tes2730-probe "
       "--scan finds it"},
      {good.substr(0, 2),
       {1, 1},
       5,
       ShortReply::line_ended,
       5,
       "the line ended after 5 ms, before the deadline: the adapter was "
       "unplugged or the port failed; plug it in again, then tes2730-probe "
       "--scan finds it"},
      {good.substr(0, 3),
       {920, 960, 990},
       1001,
       ShortReply::too_slow,
       990,
       "the meter answers too slowly: its last byte came at 990 ms, and the "
       "driver takes only what comes within 1000 ms"},
  };
  for (const Case& c : cases) {
    TimedReply reply;
    reply.bytes = c.bytes;
    reply.arrival_ms = c.arrival_ms;
    reply.total_ms = c.total_ms;
    const ShortReply timing = short_reply(reply);
    EXPECT_EQ(timing.cause, c.cause) << hex_bytes(c.bytes) << " " << c.total_ms;
    EXPECT_EQ(timing.ms, c.ms) << hex_bytes(c.bytes) << " " << c.total_ms;
    const std::vector<std::string> reasons =
        implausibility_reasons(interpret_reply(c.bytes), timing, Language::en);
    EXPECT_EQ(reasons.empty() ? "" : reasons.front(), c.reason);
  }
  const ShortReply slow{ShortReply::too_slow, 990};
  EXPECT_EQ(implausibility_reasons(interpret_reply(good.substr(0, 3)), slow,
                                   Language::fr)
                .front(),
            "le multim\u00E8tre r\u00E9pond trop lentement : son dernier "
            "octet est arriv\u00E9 \u00E0 990 ms, et le pilote ne prend que "
            "ce qui arrive dans les 1000 ms");
}

TEST(ReplyMeaning, HoldIsAMeterRangeButCode67IsNot) {
  EXPECT_TRUE(is_meter_range(0xFF));
  EXPECT_FALSE(is_meter_range(0x43));
  EXPECT_FALSE(is_meter_range(0x07));
  EXPECT_EQ(described_codes().size(), 38u);  // the 37 ranges and code 67
}

TEST(ReplyMeaning, HoldSaysSoAndWhatToDo) {
  const std::string hold = bytes({0, 0xFF, 0x13, 0xCB, 0});
  const ReplyMeaning meaning = interpret_reply(hold);
  EXPECT_TRUE(meaning.hold);
  EXPECT_FALSE(meaning.plausible);
  // What the words say of the driver is what it answers.
  for (const auto& answer : driver_answers(hold, '.')) {
    EXPECT_EQ(answer.line, "777") << answer.command;
  }
  EXPECT_EQ(implausibility_reasons(meaning, ShortReply{}, Language::en),
            std::vector<std::string>{
                "the meter is on HOLD (display frozen): the driver answers 777 "
                "on every channel"});
  EXPECT_EQ(implausibility_reasons(meaning, ShortReply{}, Language::fr),
            std::vector<std::string>{"le multim\u00E8tre est en mode HOLD "
                                     "(affichage fig\u00E9) : le pilote "
                                     "r\u00E9pond 777 sur chaque canal"});
  EXPECT_EQ(reply_advice(meaning, Language::en),
            "release HOLD on the meter, then try again.");
  EXPECT_EQ(reading_words(meaning, hold, Language::en),
            "the meter is on HOLD (display frozen): the driver answers 777 on "
            "every channel; release HOLD on the meter");
  // A HOLD code in a cut reply is a cut reply; other replies need no advice.
  const ReplyMeaning cut = interpret_reply(hold.substr(0, 4));
  EXPECT_FALSE(cut.hold);
  EXPECT_EQ(reply_advice(cut, Language::en), "");
  EXPECT_EQ(reply_advice(interpret_reply(bytes({0, 0x07, 0x13, 0xCB, 0})),
                         Language::fr),
            "");
}

TEST(DriverAnswers, TheDriversLinesAndNames) {
  const auto answers = driver_answers(bytes({0, 0x42, 0x11, 0x80, 0}), ',');
  ASSERT_EQ(answers.size(), 9u);
  // 20.0 degC.
  EXPECT_EQ(answers[4].command, "ea 4");
  EXPECT_EQ(answers[4].line, "293");
  EXPECT_EQ(answers[4].name, "Kelvin");
  EXPECT_EQ(answers[7].command, "ead 2");
  EXPECT_EQ(answers[7].line, "293,149999999999977");
  EXPECT_EQ(answers[0].name, "\u00B0C");
  EXPECT_EQ(answers[8].line, "35700");
  EXPECT_EQ(answers[8].name, "");

  for (const auto& answer : driver_answers(bytes({0, 0x01}), '.')) {
    EXPECT_EQ(answer.line, "777") << answer.command;
    EXPECT_EQ(answer.name, "") << answer.command;
  }
}

TEST(RangeWords, BothLanguages) {
  EXPECT_EQ(range_in_words(0x01, Language::en), "DC voltage, 2 V range");
  EXPECT_EQ(range_in_words(0x01, Language::fr),
            "tension continue, calibre 2 V");
  EXPECT_EQ(range_in_words(0x42, Language::fr),
            "temp\u00E9rature, calibre 200 \u00B0C");
  EXPECT_EQ(range_in_words(0x06, Language::en), "Diode test");
  EXPECT_EQ(range_in_words(0x07, Language::fr),
            "code inconnu de ce multim\u00E8tre");
  EXPECT_STREQ(display_unit(0x05), "kHz");
  EXPECT_STREQ(value_unit(0x05), "Hz");
  EXPECT_STREQ(display_unit(0x0A), "k\u03A9");
}

TEST(ChannelGuide, EveryFormulaHasItsText) {
  using channels::IntegerScale;
  using channels::RealScale;
  for (auto scale :
       {IntegerScale::no, IntegerScale::x1, IntegerScale::x10,
        IntegerScale::x100, IntegerScale::x1000, IntegerScale::x1_o,
        IntegerScale::x10_o, IntegerScale::x1000_o, IntegerScale::kelvin}) {
    EXPECT_STRNE(formula(scale), "?");
  }
  for (auto scale :
       {RealScale::no, RealScale::v, RealScale::v_x10, RealScale::v_x1000,
        RealScale::v_div10, RealScale::v_div1000, RealScale::kelvin,
        RealScale::kelvin_x10_o}) {
    EXPECT_STRNE(formula(scale), "?");
  }
  // Code 48, ead 2: a name but no value.
  const std::string guide = channel_guide(Language::en);
  const std::string code48 =
      guide.substr(guide.find("0x30 (48)"),
                   guide.find("0x40 (64)") - guide.find("0x30 (48)"));
  EXPECT_NE(code48.find("ead 2   777"), std::string::npos) << code48;
}

}  // namespace
}  // namespace probe
