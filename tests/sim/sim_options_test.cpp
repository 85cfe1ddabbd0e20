#include "sim/sim_options.h"

#include <gtest/gtest.h>

#include <vector>

#include "meter/reply_encoder.h"
#include "sim/reply_text.h"
#include "sim/sim_texts.h"

namespace sim {
namespace {

// Parses; error gets the English line a user would see.
std::optional<Options> parse(std::vector<const char*> words,
                             std::string& error) {
  words.insert(words.begin(), "tes2730-sim");
  OptionError problem;
  auto options =
      parse_options(static_cast<int>(words.size()), words.data(), problem);
  error = options ? "" : error_text(problem, text::Language::en);
  return options;
}

TEST(SimOptions, RefusesOptionsThatContradictEachOther) {
  const struct {
    std::vector<const char*> words;
    const char* error;
  } cases[] = {
      {{"--range", "1", "--reply", "00 01 13 CB 00"},
       "--reply contradicts --range"},
      {{"--reply", "00", "--display", "1.234"},
       "--reply contradicts --display"},
      {{"--silent", "--flood"}, "--silent contradicts --flood"},
      {{"--extra", "FF", "--silent"}, "--silent contradicts --extra"},
      {{"--cut", "6"}, "--cut 6 is longer than the 5-byte reply"},
      {{"--reply", "00 01", "--cut", "3"},
       "--cut 3 is longer than the 2-byte reply"},
      {{"--faulty", "-1"}, "--faulty needs a request count"},
      {{"--lang", "de"}, "--lang needs fr or en"},
      {{"--bogus"}, "unknown option --bogus"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(parse(c.words, error).has_value()) << c.error;
    EXPECT_EQ(error, std::string(c.error) + " (see tes2730-sim --help)");
  }
}

TEST(SimTexts, ErrorsAndHelpExistInFrench) {
  const OptionError error{Problem::contradiction, "--silent", "--flood"};
  EXPECT_EQ(error_text(error, text::Language::fr),
            "--silent contredit --flood (voir tes2730-sim --help)");
  // The help ends with every range code the meter sends, in words.
  EXPECT_NE(usage(text::Language::fr)
                .find("  0x42   66  temp\xC3\xA9rature, calibre 200 \xC2\xB0"
                      "C\n"),
            std::string::npos);
  EXPECT_NE(
      usage(text::Language::en).find("  0x01    1  DC voltage, 2 V range\n"),
      std::string::npos);
}

TEST(SimOptions, AnswersInTurnAndFaultsOnlyTheFaultyRequests) {
  std::string error;
  const auto options = parse({"--range", "1", "--display", "1.234,0.567",
                              "--cut", "3", "--delay", "1100", "--faulty", "1"},
                             error);
  ASSERT_TRUE(options.has_value()) << error;
  const Answer first = answer_for(*options, 0);
  EXPECT_EQ(first.reply, std::string("\x00\x01\x13", 3));
  EXPECT_EQ(first.faults.delay_ms, 1100);
  const Answer second = answer_for(*options, 1);
  EXPECT_EQ(second.reply, meter::encode_reply(1, *parse_display("0.567")));
  EXPECT_EQ(second.faults.delay_ms, 0);
  EXPECT_EQ(second.faults.cut, -1);
  EXPECT_EQ(answer_for(*options, 2).reply.substr(2, 2), "\x13\xCB");
}

TEST(SimOptions, FaultyLimitsTheFlood) {
  std::string error;
  const auto options = parse({"--flood", "--faulty", "2"}, error);
  ASSERT_TRUE(options.has_value()) << error;
  EXPECT_TRUE(answer_for(*options, 0).faults.flood);
  EXPECT_TRUE(answer_for(*options, 1).faults.flood);
  EXPECT_FALSE(answer_for(*options, 2).faults.flood);
}

TEST(SimOptions, FaultsEveryRequestByDefault) {
  std::string error;
  const auto options = parse({"--silent", "--cut", "5"}, error);
  ASSERT_TRUE(options.has_value()) << error;
  EXPECT_TRUE(answer_for(*options, 1000).faults.silent);
  EXPECT_EQ(answer_for(*options, 1000).reply.size(), 5u);
}

}  // namespace
}  // namespace sim
