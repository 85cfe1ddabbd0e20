/*
 * Checks how a list of arguments becomes either an Options or a cli::Error, since parse_options
 * returns one of the two. Lists that should be accepted go through parse_ok, which unwraps the
 * Options; the faulty ones are checked for the problem, the option and the second text that the
 * error names. Two helpers are also tested by themselves: cli::language_option, which finds the
 * language even in a list that does not parse, and parse_interval_ms, which turns seconds into
 * milliseconds.
 */
#include "probe/options.h"

#include <gtest/gtest.h>

namespace probe {

using text::Language;

namespace {

// A list that is refused records a failure and gives default Options, so the caller's checks go on
// where std::get would throw. The message shows the number of arguments because the list may be
// empty.
Options parse_ok(const std::vector<std::string>& args) {
  const auto parsed = parse_options(args);
  EXPECT_TRUE(std::holds_alternative<Options>(parsed)) << args.size();
  return std::holds_alternative<Options>(parsed) ? std::get<Options>(parsed)
                                                 : Options{};
}

TEST(ProbeOptions, DefaultsDiagnoseTheDriversPort) {
  const Options options = parse_ok({});
  EXPECT_EQ(options.mode, Mode::diagnose);
  EXPECT_EQ(options.port, "com1:");
  EXPECT_EQ(options.interval_ms, 1000u);
  EXPECT_FALSE(options.count);
}

TEST(ProbeOptions, ValuesAfterTheOptionOrAfterAnEqualsSign) {
  // Both ways of giving a value are mixed in one list. The interval is in seconds, so 0.25 becomes
  // 250 ms, and the path keeps its comma and spaces.
  const Options options =
      parse_ok({"--watch", "--port=/dev/ttyUSB0", "--interval", "0.25",
                "--count=3", "--csv", "log, with comma.csv", "--lang", "fr"});
  EXPECT_EQ(options.mode, Mode::watch);
  EXPECT_EQ(options.port, "/dev/ttyUSB0");
  EXPECT_EQ(options.interval_ms, 250u);
  EXPECT_EQ(options.count, 3u);
  EXPECT_EQ(options.csv_path, "log, with comma.csv");
  EXPECT_EQ(options.csv_form, readings::CsvForm::standard);
}

// No --lang is given here: both names are taken whatever the language.
TEST(ProbeOptions, TheSpreadsheetFormHasANameInEachLanguage) {
  for (const char* name : {"spreadsheet", "tableur"}) {
    EXPECT_EQ(
        parse_ok({"--watch", "--csv", "f", "--csv-format", name}).csv_form,
        readings::CsvForm::spreadsheet);
  }
  // The format stands before the --csv it depends on, so that need can only be judged once the
  // whole list is read.
  EXPECT_EQ(
      parse_ok({"--watch", "--csv-format=rfc4180", "--csv", "f"}).csv_form,
      readings::CsvForm::standard);
}

TEST(ProbeOptions, MistakesSayWhichOptionAndWhy) {
  using cli::Problem;
  // What other holds depends on the problem: the refused value for bad_value, the second option
  // for conflict and needs_mode, otherwise nothing. The args must not be empty, because the
  // failure messages use the first.
  struct Case {
    std::vector<std::string> args;
    Problem problem;
    std::string option;
    std::string other;
  };
  // Some rows pin a limit: 86400 seconds is accepted further down, and one millisecond more is
  // refused here. --port alone lacks a value, while --port= has one that is empty and bad. A
  // conflict names the option before the mode whatever their order, as with --scan before --csv,
  // and -h is reported by its long name.
  const Case cases[] = {
      {{"--bogus"}, Problem::unknown_option, "--bogus", ""},
      {{"com1:"}, Problem::not_an_option, "com1:", ""},
      {{"--scan=1"}, Problem::unexpected_value, "--scan", ""},
      {{"--port"}, Problem::missing_value, "--port", ""},
      {{"--watch", "--interval", "-1"}, Problem::bad_value, "--interval", "-1"},
      {{"--watch", "--interval", "86400.001"},
       Problem::bad_value,
       "--interval",
       "86400.001"},
      {{"--watch", "--count", "0"}, Problem::bad_value, "--count", "0"},
      {{"--watch", "--csv-format", "excel"},
       Problem::bad_value,
       "--csv-format",
       "excel"},
      {{"--watch", "--csv-format", "tableur"},
       Problem::needs_mode,
       "--csv-format",
       "--csv"},
      {{"--csv-format", "tableur"},
       Problem::needs_mode,
       "--csv-format",
       "--watch"},
      {{"--watch", "--count", "1e3"}, Problem::bad_value, "--count", "1e3"},
      {{"--watch", "--count", "1000000001"},
       Problem::bad_value,
       "--count",
       "1000000001"},
      {{"--lang", "de"}, Problem::bad_value, "--lang", "de"},
      {{"--port="}, Problem::bad_value, "--port", ""},
      {{"--scan", "--watch"}, Problem::conflict, "--scan", "--watch"},
      {{"-h", "--version"}, Problem::conflict, "--help", "--version"},
      {{"--port", "x", "--scan"}, Problem::conflict, "--port", "--scan"},
      {{"--scan", "--csv", "f"}, Problem::conflict, "--csv", "--scan"},
      {{"--channels", "--count", "2"},
       Problem::conflict,
       "--count",
       "--channels"},
      {{"--count", "2"}, Problem::needs_mode, "--count", "--watch"},
      {{"--interval", "1", "--port", "x"},
       Problem::needs_mode,
       "--interval",
       "--watch"},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_options(c.args);
    // Must stop the test on failure, or the std::get below would throw.
    ASSERT_TRUE(std::holds_alternative<cli::Error>(parsed)) << c.args[0];
    const cli::Error& error = std::get<cli::Error>(parsed);
    EXPECT_EQ(error.problem, c.problem) << c.args[0];
    EXPECT_EQ(error.option, c.option) << c.args[0];
    EXPECT_EQ(error.other, c.other) << c.args[0];
  }
}

// --count without --watch is a mistake elsewhere, but not beside help or version. The mode stands
// in the middle of the list, so options on either side of it are accepted.
TEST(ProbeOptions, HelpAndVersionTakeEveryOption) {
  for (const char* mode : {"-h", "--help", "--version"}) {
    const Options options =
        parse_ok({"--port", "x", mode, "--count", "3", "--lang", "fr"});
    EXPECT_EQ(options.mode,
              std::string(mode) == "--version" ? Mode::version : Mode::help)
        << mode;
  }
}

// language_option goes through the raw arguments itself, so a mistake before or after --lang does
// not hide the language. A value that is no language leaves the earlier one in force.
TEST(ProbeOptions, ALanguageAnywhereCountsEvenWithAMistake) {
  struct Case {
    std::vector<std::string> args;
    std::optional<Language> language;
  };
  const Case cases[] = {
      {{}, std::nullopt},
      {{"--lang", "fr", "--bogus"}, Language::fr},
      {{"--bogus", "--lang=fr"}, Language::fr},
      {{"--lang", "fr", "--watch", "--count", "x"}, Language::fr},
      {{"--lang", "en", "--lang", "de"}, Language::en},  // de is no language
      {{"--lang", "fr", "--lang", "en"}, Language::en},  // the last, as parsed
      {{"--lang", "de", "--bogus"}, std::nullopt},
      {{"--lang"}, std::nullopt},
      // Values are taken as the parser takes them: --port's is "--lang".
      {{"--port", "--lang", "fr"}, std::nullopt},
      {{"--csv", "x", "--lang", "fr", "--scan"}, Language::fr},
      {{"--scan=--lang", "fr"}, std::nullopt},
  };
  for (const Case& c : cases) {
    std::string context;
    for (const std::string& arg : c.args) context += arg + " ";
    EXPECT_EQ(cli::language_option(kProgram, c.args), c.language) << context;
  }
}

TEST(ProbeOptions, Intervals) {
  EXPECT_EQ(parse_interval_ms("0"), 0u);
  EXPECT_EQ(parse_interval_ms("2"), 2000u);
  EXPECT_EQ(parse_interval_ms("0.5"), 500u);
  EXPECT_EQ(parse_interval_ms("0,5"), 500u);
  EXPECT_EQ(parse_interval_ms("1.125"), 1125u);
  // The longest interval accepted: 86400 s times 1000.
  EXPECT_EQ(parse_interval_ms("86400"), 86400000u);
  // At most three decimals, since the result is in whole milliseconds: 1.125 passes and 1.2345
  // does not. A decimal mark needs digits on both sides, and 9999999 is over the limit.
  for (const char* bad : {"", ".5", "1.", "1,", "1.2345", "1,2,3", "+1", "1e2",
                          "1 ", "x", "9999999"}) {
    EXPECT_FALSE(parse_interval_ms(bad)) << bad;
  }
}

}  // namespace
}  // namespace probe
