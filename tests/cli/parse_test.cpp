/*
 * Runs the command-line parser, its integer reader and its usage texts against a small option
 * table, so that the results don't hang on a real program's options. kTool ties the table to three
 * modes, with help as the one that takes any option. parse gives either a Parsed, with the mode
 * and the given options in order, or an Error with the problem and the words at fault. The usage
 * tests pass such an Error on to usage_error, and print the same table as a synopsis and as an
 * option list.
 */
#include "cli/parse.h"

#include <gtest/gtest.h>

#include "cli/errors.h"
#include "cli/usage.h"

namespace cli {
namespace {

// A small program: two modes besides help, a flag, a number, a word.
enum Id { kName, kLevel, kQuiet, kLang, kList, kHelp };
// Mode numbers, which mode_bit turns into the sets in the table. kRun is 0, the mode a line has
// when none of its options selects another.
constexpr int kRun = 0, kListing = 1, kHelping = 2;
// Looks at the last character only: "12" passes as 2 % 2 is 0, "13" fails, and "--list4" passes
// for its 4. The empty test comes first because back() needs a character.
bool is_even(std::string_view text) {
  return !text.empty() && (text.back() - '0') % 2 == 0;
}
constexpr text::Message kEven = {"an even number", "un nombre pair"};
constexpr text::Message kNameName = {"NAME", "NOM"};
constexpr text::Message kLevelName = {"N", "N"};
// Words for mode 0, which no option selects; they end the synopsis, as in "Without a mode option:
// run."
constexpr text::Message kRunning = {"run", "lancer"};
// clang-format off
constexpr Option kOptions[] = {
    {"--name", nullptr, kName, checked(is_even, &kEven), &kNameName,
     mode_bit(kRun) | mode_bit(kListing), kNoMode, {"a name", "un nom"}},
    {"--level", nullptr, kLevel, integer(1, 300), &kLevelName, mode_bit(kRun), kNoMode,
     {"a level", "un niveau"}},
    {"--quiet", "-q", kQuiet, kFlag, nullptr, mode_bit(kRun), kNoMode,
     {"say less", "moins parler"}},
    {"--lang", nullptr, kLang, kLanguage, &kLanguageShown, kAllModes, kNoMode,
     {"the language", "la langue"}},
    {"--list", nullptr, kList, kFlag, nullptr, mode_bit(kListing), kListing,
     {"list", "lister"}},
    {"--help", "-h", kHelp, kFlag, nullptr, mode_bit(kHelping), kHelping,
     {"help", "aide"}},
};
// clang-format on
constexpr Program kTool = {"tool",    kOptions, 6, 3, mode_bit(kHelping),
                           &kRunning, true};

// Eight words make five options. A repeated option keeps an entry for each time it is given, so
// --level appears as 16 and then as 10.
TEST(Parse, ReadsValuesEitherWayInTheirOrder) {
  const auto parsed = parse(kTool, {"--name=12", "-q", "--level", "0x10",
                                    "--level", "010", "--name", "--list4"});
  // Stops the test on an Error, where std::get would throw.
  ASSERT_TRUE(std::holds_alternative<Parsed>(parsed));
  const Parsed& line = std::get<Parsed>(parsed);
  EXPECT_EQ(line.mode, kRun);
  ASSERT_EQ(line.given.size(), 5u);
  EXPECT_EQ(line.given[0].value, "12");
  EXPECT_EQ(line.given[1].option->id, kQuiet);
  EXPECT_EQ(line.given[2].number, 16u);
  EXPECT_EQ(line.given[3].number, 10u);  // never octal
  // The word after an option is its value, whatever it looks like.
  EXPECT_EQ(line.given[4].value, "--list4");
}

// Options are named by their long form, so -q in a conflict is reported as --quiet, while an
// unknown word is repeated as typed. 0 and 301 lie just outside the range 1 to 300. A conflict is
// found whichever side of the mode option the other one stands on.
TEST(Parse, NamesTheOptionAndTheProblem) {
  const struct {
    std::vector<std::string> args;
    Problem problem;
    const char* option;
    // The refused value for bad_value, the mode option for conflict, and empty for the other
    // problems.
    const char* other;
  } cases[] = {
      {{"--bogus"}, Problem::unknown_option, "--bogus", ""},
      {{"word"}, Problem::not_an_option, "word", ""},
      {{"-q=1"}, Problem::unknown_option, "-q=1", ""},
      {{"--quiet=1"}, Problem::unexpected_value, "--quiet", ""},
      {{"--level"}, Problem::missing_value, "--level", ""},
      {{"--level", "0"}, Problem::bad_value, "--level", "0"},
      {{"--level", "301"}, Problem::bad_value, "--level", "301"},
      {{"--level", "-1"}, Problem::bad_value, "--level", "-1"},
      {{"--level", "0x"}, Problem::bad_value, "--level", "0x"},
      {{"--level", "99999999999"},
       Problem::bad_value,
       "--level",
       "99999999999"},
      {{"--name", "13"}, Problem::bad_value, "--name", "13"},
      {{"--lang", "de"}, Problem::bad_value, "--lang", "de"},
      {{"--list", "--help"}, Problem::conflict, "--list", "--help"},
      {{"--list", "--list"}, Problem::conflict, "--list", "--list"},
      {{"--list", "-q"}, Problem::conflict, "--quiet", "--list"},
      {{"--level", "3", "--list"}, Problem::conflict, "--level", "--list"},
  };
  for (const auto& c : cases) {
    const auto parsed = parse(kTool, c.args);
    ASSERT_TRUE(std::holds_alternative<Error>(parsed)) << c.args[0];
    const Error& error = std::get<Error>(parsed);
    EXPECT_EQ(error.problem, c.problem) << c.args[0];
    EXPECT_EQ(error.option, c.option) << c.args[0];
    EXPECT_EQ(error.other, c.other) << c.args[0];
  }
}

// Neither --level nor --name lists kHelping among its modes; they pass, before or after -h,
// because kTool puts that mode in its any-option set.
TEST(Parse, AModeOfAnyOptionTakesThemAll) {
  const auto parsed = parse(kTool, {"--level", "3", "-h", "--name", "2"});
  ASSERT_TRUE(std::holds_alternative<Parsed>(parsed));
  EXPECT_EQ(std::get<Parsed>(parsed).mode, kHelping);
}

// With no mode option the mode is 0, which --wide does not list. That is needs_mode and not
// conflict, as no other mode was asked for.
TEST(Parse, AnOptionWithoutItsModeNamesTheModeOption) {
  // clang-format off
  static constexpr Option kListOnly[] = {
      {"--wide", nullptr, 0, kFlag, nullptr, mode_bit(kListing), kNoMode,
       {"wide", "large"}},
      {"--list", nullptr, 1, kFlag, nullptr, mode_bit(kListing), kListing,
       {"list", "lister"}},
  };
  // clang-format on
  static constexpr Program kLister = {"lister", kListOnly, 2,   2,
                                      0,        &kRunning, true};
  const auto parsed = parse(kLister, {"--wide"});
  ASSERT_TRUE(std::holds_alternative<Error>(parsed));
  EXPECT_EQ(std::get<Error>(parsed).problem, Problem::needs_mode);
  EXPECT_EQ(std::get<Error>(parsed).other, "--list");
}

// The limit is 2^32 - 1 in both bases, and one more is refused instead of wrapping to 0. The whole
// text must be digits, with no sign, space or exponent.
TEST(ReadInteger, DecimalOrHexadecimal) {
  const struct {
    const char* text;
    // nullopt marks a refusal, which keeps 0 free as a valid result.
    std::optional<uint32_t> value;
  } cases[] = {
      {"0", 0u},
      {"010", 10u},
      {"0x10", 16u},
      {"0XfF", 255u},
      {"4294967295", 4294967295u},
      {"0xFFFFFFFF", 4294967295u},
      {"4294967296", std::nullopt},
      {"0x100000000", std::nullopt},
      {"", std::nullopt},
      {"0x", std::nullopt},
      {"+1", std::nullopt},
      {"-1", std::nullopt},
      {"1e3", std::nullopt},
      {"0o7", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"0x1g", std::nullopt},
      {"0b1", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read_integer(c.text), c.value) << c.text;
  }
}

// The newline becomes \x0A, so the message stays on one line, and the escape byte becomes \x1B, so
// a terminal shows the sequence and does not obey it.
TEST(UsageError, OneLineInEachLanguageWithOutsideTextMadeVisible) {
  const auto parsed = parse(kTool, {"--level", "3\n\x1b[2J"});
  ASSERT_TRUE(std::holds_alternative<Error>(parsed));
  const Error& error = std::get<Error>(parsed);
  EXPECT_EQ(usage_error(kTool, error, text::Language::en),
            "tool: bad value \"3\\x0A\\x1B[2J\" for --level (expected: a "
            "whole number from 1 to 300, decimal or 0x..); see tool --help\n");
  EXPECT_EQ(usage_error(kTool, error, text::Language::fr),
            "tool : valeur \"3\\x0A\\x1B[2J\" incorrecte pour --level "
            "(attendu : un nombre entier de 1 à 300, en décimal ou 0x..) ; "
            "voir tool --help\n");
  // 0x9B alone can start a terminal sequence, as ESC [ does. The literal is split because a hex
  // escape would otherwise take the 1 as a further digit.
  EXPECT_EQ(usage_error(kTool,
                        cli::error(Problem::unknown_option,
                                   "\x9b"
                                   "1m"),
                        text::Language::en),
            "tool: unknown option \\x9B1m; see tool --help\n");
}

TEST(Usage, ALinePerModeAndEveryOptionWithItsHelp) {
  // --name goes with both modes, so it is said once for all.
  EXPECT_EQ(synopsis(kTool, text::Language::en),
            "Usage: tool [--level N] [--quiet]\n"
            "       tool --list\n"
            "       tool -h | --help\n"
            "Every form also takes --name NAME, --lang fr|en.\n"
            "Without a mode option: run.\n");
  // Rows keep the table's order. The help column follows the longest item, "--lang fr|en": 12
  // characters and two spaces, so "-q, --quiet", at 11, gets three.
  EXPECT_EQ(option_list(kTool, text::Language::fr),
            "  --name NOM    un nom\n"
            "  --level N     un niveau\n"
            "  -q, --quiet   moins parler\n"
            "  --lang fr|en  la langue\n"
            "  --list        lister\n"
            "  -h, --help    aide\n");
}

}  // namespace
}  // namespace cli
