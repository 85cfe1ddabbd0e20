#include "probe/options.h"

#include <gtest/gtest.h>

namespace probe {

using text::Language;

namespace {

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
  EXPECT_FALSE(options.language);
}

TEST(ProbeOptions, ValuesAfterTheOptionOrAfterAnEqualsSign) {
  const Options options =
      parse_ok({"--watch", "--port=/dev/ttyUSB0", "--interval", "0.25",
                "--count=3", "--csv", "log, with comma.csv", "--lang", "fr"});
  EXPECT_EQ(options.mode, Mode::watch);
  EXPECT_EQ(options.port, "/dev/ttyUSB0");
  EXPECT_EQ(options.interval_ms, 250u);
  EXPECT_EQ(options.count, 3u);
  EXPECT_EQ(options.csv_path, "log, with comma.csv");
  EXPECT_EQ(options.csv_form, CsvForm::standard);
  EXPECT_EQ(options.language, Language::fr);
}

TEST(ProbeOptions, TheSpreadsheetFormHasANameInEachLanguage) {
  for (const char* name : {"spreadsheet", "tableur"}) {
    EXPECT_EQ(parse_ok({"--watch", "--csv-format", name}).csv_form,
              CsvForm::spreadsheet);
  }
  EXPECT_EQ(parse_ok({"--watch", "--csv-format=rfc4180"}).csv_form,
            CsvForm::standard);
}

TEST(ProbeOptions, MistakesSayWhichOptionAndWhy) {
  struct Case {
    std::vector<std::string> args;
    OptionProblem problem;
    std::string argument;
    std::string value;
  };
  const Case cases[] = {
      {{"--bogus"}, OptionProblem::unknown_option, "--bogus", ""},
      {{"com1:"}, OptionProblem::unknown_option, "com1:", ""},
      {{"--scan=1"}, OptionProblem::unknown_option, "--scan=1", ""},
      {{"--port"}, OptionProblem::missing_value, "--port", ""},
      {{"--watch", "--interval", "-1"},
       OptionProblem::bad_value,
       "--interval",
       "-1"},
      {{"--watch", "--interval", "86400.001"},
       OptionProblem::bad_value,
       "--interval",
       "86400.001"},
      {{"--watch", "--count", "0"}, OptionProblem::bad_value, "--count", "0"},
      {{"--watch", "--csv-format", "excel"},
       OptionProblem::bad_value,
       "--csv-format",
       "excel"},
      {{"--csv-format", "tableur"},
       OptionProblem::needs_watch,
       "--csv-format",
       ""},
      {{"--watch", "--count", "1e3"},
       OptionProblem::bad_value,
       "--count",
       "1e3"},
      {{"--lang", "de"}, OptionProblem::bad_value, "--lang", "de"},
      {{"--port="}, OptionProblem::bad_value, "--port", ""},
      {{"--scan", "--watch"}, OptionProblem::conflict, "--scan", "--watch"},
      {{"--port", "x", "--scan"}, OptionProblem::conflict, "--port", "--scan"},
      {{"--count", "2"}, OptionProblem::needs_watch, "--count", ""},
      {{"--scan", "--csv", "f"}, OptionProblem::needs_watch, "--csv", ""},
  };
  for (const Case& c : cases) {
    const auto parsed = parse_options(c.args);
    ASSERT_TRUE(std::holds_alternative<OptionError>(parsed)) << c.args[0];
    const OptionError& error = std::get<OptionError>(parsed);
    EXPECT_EQ(error.problem, c.problem) << c.args[0];
    EXPECT_EQ(error.argument, c.argument) << c.args[0];
    EXPECT_EQ(error.value, c.value) << c.args[0];
  }
}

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
    EXPECT_EQ(language_option(c.args), c.language) << context;
    // Where the line parses, the parser reads the same language.
    const auto parsed = parse_options(c.args);
    if (const auto* options = std::get_if<Options>(&parsed)) {
      EXPECT_EQ(options->language, c.language) << context;
    }
  }
}

TEST(ProbeOptions, IntervalsAndCounts) {
  EXPECT_EQ(parse_interval_ms("0"), 0u);
  EXPECT_EQ(parse_interval_ms("2"), 2000u);
  EXPECT_EQ(parse_interval_ms("0.5"), 500u);
  EXPECT_EQ(parse_interval_ms("0,5"), 500u);
  EXPECT_EQ(parse_interval_ms("1.125"), 1125u);
  EXPECT_EQ(parse_interval_ms("86400"), 86400000u);
  for (const char* bad : {"", ".5", "1.", "1,", "1.2345", "1,2,3", "+1", "1e2",
                          "1 ", "x", "9999999"}) {
    EXPECT_FALSE(parse_interval_ms(bad)) << bad;
  }
  EXPECT_EQ(parse_count("1"), 1u);
  EXPECT_EQ(parse_count("1000000000"), 1000000000u);
  for (const char* bad : {"", "0", "-1", "1000000001", "99999999999", "1.0"}) {
    EXPECT_FALSE(parse_count(bad)) << bad;
  }
}

}  // namespace
}  // namespace probe
