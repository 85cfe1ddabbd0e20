/*
 * Checks what the probe says about a meter reply, from raw bytes to the sentences shown to the
 * user. A reply is first interpreted into a display text and flags, from which come the exit
 * status, the reasons for distrusting it and the advice. For a reply of fewer than five bytes, the
 * arrival times are judged separately, and the resulting cause is passed in to choose the wording.
 * The same raw bytes also go to the driver's answers, so that what the words claim about the
 * driver can be compared with what it returns. The last test walks the channel tables for formulas
 * without a text.
 */
#include "probe/reading_report.h"

#include <gtest/gtest.h>

#include "channels/analog_inputs.h"
#include "probe/channel_guide.h"
#include "probe/reply_words.h"
#include "tests/common/bytes.h"

namespace probe {

using text::Language;

namespace {

TEST(ReplyMeaning, DisplayAndPlausibility) {
  struct Case {
    std::string reply;
    std::string display;
    // In these rows 0 is a plausible reply, 3 one with fewer than five bytes, and 4 a full-length
    // reply that is not plausible.
    int status;
  };
  // The shortened rows show where the digits sit. Without the fourth byte 1.234 becomes 1200, so
  // that byte carries the last two digits and the decimal point; with the range code alone there
  // is no display. Losing only the fifth byte leaves the digits whole, yet the status is still 3.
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
    // Reasons and status must agree: a reply has at least one reason exactly when its status is
    // not 0.
    EXPECT_EQ(
        implausibility_reasons(meaning, ShortReply{}, Language::en).empty(),
        c.status == 0)
        << hex_bytes(c.reply);
  }
}

// Builds a reply holding the first length bytes of a good 1.234 reading, so length runs from 0 to
// 5. The caller gives one arrival time per byte kept; nothing here checks that the two match.
TimedReply timed(size_t length, std::vector<uint32_t> arrival_ms,
                 uint32_t total_ms, uint32_t late_ms = 0) {
  TimedReply reply;
  reply.bytes = bytes({0, 0x01, 0x13, 0xCB, 0}).substr(0, length);
  reply.arrival_ms = std::move(arrival_ms);
  reply.total_ms = total_ms;
  reply.late_ms = late_ms;
  return reply;
}

TEST(ShortReply, TheTimesNameTheCause) {
  using C = ShortReply::Cause;
  struct Case {
    const char* what;
    TimedReply reply;
    C cause;
    // The moment that goes with the cause: when the line ended, or when the last byte came. It is
    // 0 when the cause is unknown.
    uint32_t ms;
  };
  // The deadline is 1000 ms, so a total of 1001 means the wait ran out, while 2 or 5 means it
  // stopped early because the line ended. In the steady slow row the gaps are about 280 ms, which
  // puts the fifth byte near 1171 ms. In the quick start row the next byte was due at about 40 ms,
  // so slowness does not explain the cut.
  const Case cases[] = {
      {"whole", timed(5, {1, 1, 1, 1, 1}, 1), C::unknown, 0},
      {"silent", timed(0, {}, 1001), C::unknown, 0},
      {"cut after a quick start", timed(3, {10, 20, 30}, 1001), C::unknown, 0},
      {"hung up at once", timed(0, {}, 2), C::line_ended, 2},
      {"hung up mid-reply", timed(2, {1, 1}, 5), C::line_ended, 5},
      {"last byte near the deadline", timed(3, {920, 960, 990}, 1001),
       C::too_slow, 990},
      // At the pace so far the next byte was due past the deadline.
      {"a steady slow pace", timed(4, {50, 330, 611, 891}, 1001), C::too_slow,
       891},
      {"a first byte past half the deadline", timed(1, {501}, 1001),
       C::too_slow, 501},
      {"a first byte before half of it", timed(1, {499}, 1001), C::unknown, 0},
      // A Windows receive can bring a byte past the deadline.
      {"a byte past the deadline", timed(2, {921, 971}, 1021, 1021),
       C::too_slow, 1021},
  };
  for (const Case& c : cases) {
    const ShortReply timing = short_reply(c.reply);
    EXPECT_EQ(timing.cause, c.cause) << c.what;
    EXPECT_EQ(timing.ms, c.ms) << c.what;
  }
}

TEST(ShortReply, TheReasonSaysTheCause) {
  // The arrival times are left empty because only the bytes are interpreted; the cause comes from
  // the timing argument. Calling front() needs a non-empty list, which holds for the lengths below
  // five used here.
  const auto first_reason = [](size_t length, ShortReply timing,
                               Language language) {
    return implausibility_reasons(interpret_reply(timed(length, {}, 0).bytes),
                                  timing, language)
        .front();
  };
  EXPECT_EQ(first_reason(0, {}, Language::en),
            "no reply: the meter is switched off, its serial output is off, "
            "or it is not on this port");
  EXPECT_EQ(first_reason(3, {}, Language::en),
            "the reply was cut short: 3 of 5 bytes; check the cable and its "
            "connectors");
  // Once the line is known to have ended, that cause replaces the byte count: two bytes here and
  // none in the French case below get the same sentence.
  EXPECT_EQ(first_reason(2, {ShortReply::line_ended, 5}, Language::en),
            "the line ended after 5 ms, before the deadline: the adapter was "
            "unplugged or the port failed; plug it in again, then "
            "tes2730-probe --scan finds it");
  EXPECT_EQ(first_reason(0, {ShortReply::line_ended, 0}, Language::fr),
            "la ligne s'est interrompue apr\u00E8s 0 ms, avant la fin du "
            "d\u00E9lai : l'adaptateur a \u00E9t\u00E9 d\u00E9branch\u00E9 "
            "ou le port est tomb\u00E9 en panne ; rebranchez-le, puis "
            "tes2730-probe --scan le retrouve");
  EXPECT_EQ(first_reason(3, {ShortReply::too_slow, 990}, Language::en),
            "the meter answers too slowly: its last byte came at 990 ms, and "
            "the driver takes only what comes within 1000 ms");
  EXPECT_EQ(first_reason(3, {ShortReply::too_slow, 990}, Language::fr),
            "le multim\u00E8tre r\u00E9pond trop lentement : son dernier "
            "octet est arriv\u00E9 \u00E0 990 ms, et le pilote ne prend que "
            "ce qui arrive dans les 1000 ms");
  // French counts 0 and 1 in the singular.
  EXPECT_EQ(first_reason(1, {}, Language::fr),
            "la r\u00E9ponse est tronqu\u00E9e : 1 octet sur 5 ; "
            "v\u00E9rifiez le c\u00E2ble et ses connecteurs");
  EXPECT_EQ(bytes_of_five(0, Language::fr), "0 octet sur 5");
  EXPECT_EQ(bytes_of_five(2, Language::fr), "2 octets sur 5");
  EXPECT_EQ(bytes_of_five(1, Language::en), "1 of 5 bytes");
}

TEST(ReplyMeaning, HoldSaysSoAndWhatToDo) {
  const std::string hold = bytes({0, 0xFF, 0x13, 0xCB, 0});
  const ReplyMeaning meaning = interpret_reply(hold);
  EXPECT_TRUE(meaning.hold);
  EXPECT_FALSE(meaning.plausible);
  // What the words say of the driver is what it answers.
  for (const auto& answer : driver_answers(hold, '.')) {
    // 777 is the driver's answer when a channel has no value. If this stopped holding for HOLD,
    // the sentence checked below would be untrue.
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
  // The one-line forms give the same reason and the same advice.
  for (Language language : {Language::en, Language::fr}) {
    // The one-line form must start with the reason and end with the advice; what stands between
    // them is left open.
    const std::string line = reading_words(meaning, hold, language);
    const std::string reason =
        implausibility_reasons(meaning, ShortReply{}, language).at(0);
    EXPECT_EQ(line.find(reason), 0u) << line;
    EXPECT_EQ(line.substr(line.size() - reply_advice(meaning, language).size()),
              reply_advice(meaning, language));
  }
  // A HOLD code in a cut reply is a cut reply; other replies need no advice.
  const ReplyMeaning cut = interpret_reply(hold.substr(0, 4));
  // The length is judged before the range code: four bytes starting 0, 0xFF count as cut short,
  // not as HOLD. Empty advice therefore does not mean that the reply was plausible.
  EXPECT_FALSE(cut.hold);
  EXPECT_EQ(reply_advice(cut, Language::en), "");
  EXPECT_EQ(reply_advice(interpret_reply(bytes({0, 0x07, 0x13, 0xCB, 0})),
                         Language::fr),
            "");
}

TEST(DriverAnswers, TheDriversLinesAndNames) {
  // The integer channels come first, then the real ones: index 4 is ea 4 and index 7 is ead 2, so
  // ead 0 is at index 5.
  const auto answers = driver_answers(bytes({0, 0x42, 0x11, 0x80, 0}), ',');
  ASSERT_EQ(answers.size(), 9u);
  // 20.0 degC.
  EXPECT_EQ(answers[4].command, "ea 4");
  EXPECT_EQ(answers[4].line, "293");
  EXPECT_EQ(answers[4].name, "Kelvin");
  EXPECT_EQ(answers[7].command, "ead 2");
  // 20.0 + 273.15 is 293.15, which a double cannot hold exactly; the 15 decimals show the nearest
  // one. The comma is the decimal mark passed in above, and ea 4 gives the same temperature as a
  // whole number.
  EXPECT_EQ(answers[7].line, "293,149999999999977");
  EXPECT_EQ(answers[0].name, "\u00B0C");
  EXPECT_EQ(answers[8].line, "35700");
  // A channel can have a value and no name, so an empty name is not a sign of failure.
  EXPECT_EQ(answers[8].name, "");

  for (const auto& answer : driver_answers(bytes({0, 0x01}), '.')) {
    EXPECT_EQ(answer.line, "777") << answer.command;
    EXPECT_EQ(answer.name, "") << answer.command;
  }
}

// Every cell of the channel tables, whatever formulas they come to hold.
TEST(ChannelGuide, EveryFormulaHasItsText) {
  // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would never
  // end.
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<meter::RangeCode>(code);
    for (int32_t channel = 0; channel < channels::kIntegerChannels; ++channel) {
      // "?" stands for a formula that has no wording. EXPECT_STRNE compares the characters, not
      // the pointers.
      EXPECT_STRNE(formula(channels::integer_channel_scale(c, channel)), "?")
          << "ea " << channel << ", code " << code;
    }
    for (int32_t channel = 0; channel < channels::kRealChannels; ++channel) {
      EXPECT_STRNE(formula(channels::real_channel_scale(c, channel)), "?")
          << "ead " << channel << ", code " << code;
    }
  }
  // Code 48, ead 2: a name but no value.
  const std::string guide = channel_guide(Language::en);
  // Cuts out the part from the heading of code 48 up to that of code 64, so that a match under
  // another code cannot satisfy the check. If the first heading were missing, substr would throw
  // std::out_of_range.
  const std::string code48 =
      guide.substr(guide.find("0x30 (48)"),
                   guide.find("0x40 (64)") - guide.find("0x30 (48)"));
  EXPECT_NE(code48.find("ead 2   777"), std::string::npos) << code48;
}

}  // namespace
}  // namespace probe
