/*
 * Checks how the simulator's command line becomes its options, and how these decide the answer to
 * each request. parse_options returns either an error, which is turned into the one line a user
 * reads, or the options, from which answer_for builds the reply and faults for a request counted
 * from 0. The local parse helper joins both outcomes, so a test can look at the error text or go
 * on to the answers. The French error and help texts are checked here as well.
 */
#include "sim/sim_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "cli/errors.h"
#include "meter/reply_encoder.h"
#include "sim/reply_text.h"
#include "sim/sim_texts.h"

namespace sim {
namespace {

// Parses; error gets the English line a user would see, without its end.
std::optional<Options> parse(const std::vector<std::string>& words,
                             std::string& error) {
  const auto parsed = parse_options(words);
  if (const auto* problem = std::get_if<cli::Error>(&parsed)) {
    error = cli::usage_error(kProgram, *problem, text::Language::en);
    // The message ends with a newline; dropping it lets the cases state the bare text.
    error.pop_back();
    return std::nullopt;
  }
  // Callers use one string for several parses, so a success must not leave an earlier message in
  // it.
  error.clear();
  return std::get<Options>(parsed);
}

TEST(SimOptions, RefusesMistakesInOneLineThatNamesTheOption) {
  // The two options of a conflict are named in an order that need not be the typed one: --range
  // before --reply is reported as "--reply and --range". The limit of --cut follows the reply in
  // use, 5 bytes by default but 2 for "00 01". Control bytes in a value are shown escaped, so that
  // the error cannot drive the terminal.
  const struct {
    std::vector<std::string> words;
    const char* error;
  } cases[] = {
      {{"--range", "1", "--reply", "00 01 13 CB 00"},
       "--reply and --range do not go together"},
      {{"--reply", "00", "--display", "1.234"},
       "--reply and --display do not go together"},
      {{"--silent", "--flood"}, "--silent and --flood do not go together"},
      {{"--extra", "FF", "--silent"},
       "--silent and --extra do not go together"},
      {{"--cut", "6"},
       "bad value \"6\" for --cut (expected: at most 5, the length of the "
       "reply)"},
      {{"--reply", "00 01", "--cut", "3"},
       "bad value \"3\" for --cut (expected: at most 2, the length of the "
       "reply)"},
      {{"--faulty", "-1"},
       "bad value \"-1\" for --faulty (expected: a whole number from 0 to "
       "1000000, decimal or 0x..)"},
      {{"--range", "256"},
       "bad value \"256\" for --range (expected: a whole number from 0 to "
       "255, decimal or 0x..)"},
      {{"--display", "1.234,0.567"},
       "bad value \"1.234,0.567\" for --display (expected: a sign, a count "
       "from 0 to 1999 and a point or a comma, such as -1.234 or 12,5)"},
      {{"--lang", "de"},
       "bad value \"de\" for --lang (expected: fr or en)"},
      {{"--link", ""},
       "bad value \"\" for --link (expected: a value that is not empty)"},
      {{"--delay"}, "--delay needs a value"},
      {{"--silent=1"}, "--silent takes no value"},
      {{"--help", "--version"}, "--help and --version do not go together"},
      {{"--bogus"}, "unknown option --bogus"},
      {{"--display", "\x1b[2J"},
       "bad value \"\\x1B[2J\" for --display (expected: a sign, a count from "
       "0 to 1999 and a point or a comma, such as -1.234 or 12,5)"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(parse(c.words, error).has_value()) << c.error;
    // The program's name in front and the pointer to the help behind are common to these errors,
    // so the cases leave them out.
    EXPECT_EQ(error, "tes2730-sim: " + std::string(c.error) +
                         "; see tes2730-sim --help");
  }
}

// A leading zero changes nothing: "010" must give 10, where octal would give 8, and "08" must be
// accepted although 8 is no octal digit.
TEST(SimOptions, NumbersAreDecimalOrHexadecimalNeverOctal) {
  const struct {
    const char* option;
    const char* value;
    int expected;
  } cases[] = {
      {"--range", "010", 10},  {"--range", "0x42", 0x42},
      {"--range", "0X0c", 12}, {"--delay", "010", 10},
      {"--gap", "0x10", 16},   {"--cut", "03", 3},
      {"--faulty", "007", 7},  {"--hangup-after", "08", 8},
  };
  for (const auto& c : cases) {
    std::string error;
    const auto options = parse({c.option, c.value}, error);
    ASSERT_TRUE(options.has_value()) << error;
    const Answer answer = answer_for(*options, 0);
    const std::string option = c.option;
    // The range is not read from a field of its own but from the second byte of the encoded reply.
    // The cast keeps a code above 0x7F from turning negative where char is signed.
    const int got = option == "--range"
                        ? static_cast<unsigned char>(options->replies[0][1])
                    : option == "--delay"  ? answer.faults.delay_ms
                    : option == "--gap"    ? answer.faults.gap_ms
                    : option == "--cut"    ? answer.faults.cut
                    : option == "--faulty" ? options->faulty
                                           : answer.faults.hangup_after;
    EXPECT_EQ(got, c.expected) << c.option << " " << c.value;
  }
}

TEST(SimTexts, ErrorsAndHelpExistInFrench) {
  // French sets a space before the colon and the semicolon, so the punctuation belongs to the
  // translated text and is not shared with English.
  EXPECT_EQ(
      cli::usage_error(
          kProgram, cli::error(cli::Problem::conflict, "--silent", "--flood"),
          text::Language::fr),
      "tes2730-sim : --silent et --flood ne vont pas ensemble ; voir "
      "tes2730-sim --help\n");
  // The help ends with every range code the meter sends, in words.
  EXPECT_NE(usage(text::Language::fr)
                .find("  0x42   66  temp\xC3\xA9rature, calibre 200 \xC2\xB0"
                      "C\n"),
            std::string::npos);
  EXPECT_NE(
      usage(text::Language::en).find("  0x01    1  DC voltage, 2 V range\n"),
      std::string::npos);
}

TEST(SimOptions, EachDisplayAnswersInTurnWithAPointOrAComma) {
  std::string error;
  // Two displays with --faulty 1: request 0 gets the cut and the delay, request 1 gets the second
  // display whole and at once, and request 2 is back at the first display.
  const auto options =
      parse({"--range", "1", "--display", "1.234", "--display", "0,567",
             "--cut", "3", "--delay", "1100", "--faulty", "1"},
            error);
  ASSERT_TRUE(options.has_value()) << error;
  const Answer first = answer_for(*options, 0);
  EXPECT_EQ(first.reply, std::string("\x00\x01\x13", 3));
  EXPECT_EQ(first.faults.delay_ms, 1100);
  const Answer second = answer_for(*options, 1);
  EXPECT_EQ(second.reply, meter::encode_reply(1, *parse_display("0.567")));
  EXPECT_EQ(second.faults.delay_ms, 0);
  // -1 is how an answer says that nothing is cut.
  EXPECT_EQ(second.faults.cut, -1);
  // Skips the zero byte and the range code to compare the two display bytes, which request 0 had
  // lost in part to its cut.
  EXPECT_EQ(answer_for(*options, 2).reply.substr(2, 2), "\x13\xCB");
  // 12,5 is one display, as a French user means it.
  const auto french = parse({"--display", "12,5"}, error);
  ASSERT_TRUE(french.has_value()) << error;
  // One reply, not two: a comma inside a value is a decimal mark, and further displays need
  // --display again. The range is 1 when none is given.
  EXPECT_EQ(french->replies, std::vector<std::string>{meter::encode_reply(
                                 1, *parse_display("12.5"))});
}

TEST(SimOptions, FaultyLimitsTheFlood) {
  std::string error;
  const auto options = parse({"--flood", "--faulty", "2"}, error);
  ASSERT_TRUE(options.has_value()) << error;
  EXPECT_TRUE(answer_for(*options, 0).faults.flood);
  EXPECT_TRUE(answer_for(*options, 1).faults.flood);
  // Requests count from 0, so --faulty 2 covers 0 and 1, and the third is the first without the
  // fault.
  EXPECT_FALSE(answer_for(*options, 2).faults.flood);
}

TEST(SimOptions, TheLineIsPacedAndSendsNothingBackByDefault) {
  std::string error;
  const auto plain = parse({}, error);
  ASSERT_TRUE(plain.has_value()) << error;
  EXPECT_TRUE(plain->paced);
  EXPECT_FALSE(plain->echo);
  // Pace and echo belong to the line and not to the answer, so they go with --silent, which
  // --extra and --flood do not.
  const auto fast = parse({"--no-pace", "--echo", "--silent"}, error);
  ASSERT_TRUE(fast.has_value()) << error;
  EXPECT_FALSE(fast->paced);
  EXPECT_TRUE(fast->echo);
}

TEST(SimOptions, FaultsEveryRequestByDefault) {
  std::string error;
  const auto options = parse({"--silent", "--cut", "5"}, error);
  ASSERT_TRUE(options.has_value()) << error;
  // Without --faulty the faults have no end, here still in force at request 1000.
  EXPECT_TRUE(answer_for(*options, 1000).faults.silent);
  // A cut of 5 is the largest allowed for a five-byte reply and removes nothing. The reply is
  // filled in even though the silent fault is set beside it.
  EXPECT_EQ(answer_for(*options, 1000).reply.size(), 5u);
}

}  // namespace
}  // namespace sim
