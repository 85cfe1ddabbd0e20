// What the value words answer to a reply, as the driver would write them.
#include "channels/reply_answers.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/common/bytes.h"

namespace channels {
namespace {

TEST(ReplyAnswers, EveryValueWordOnEveryChannelItServes) {
  // 20.0 degC.
  const auto answers = reply_answers(bytes({0, 0x42, 0x11, 0x80, 0}), ',');
  // Stops the test here on a wrong count, before the indexes below are used.
  ASSERT_EQ(answers.size(), 9u);
  struct Case {
    size_t index;
    std::string_view word;
    int32_t channel;
    std::string line;
    std::string name;
    bool served;
  };
  // The index is a position in the returned list, so a change in the order of the answers must be
  // matched here. At 20 degC, ea gives the kelvin value as 293 and ead gives 293,149999999999977,
  // because 293.15 has no exact double. The degree literal is split since C is a hex digit and
  // would otherwise join the \xB0 escape.
  const Case cases[] = {
      {0, "ea", 0, "20",
       "\xB0"
       "C",
       true},
      {4, "ea", 4, "293", "Kelvin", true},
      {7, "ead", 2, "293,149999999999977", "Kelvin", true},
      {8, "ead", 3, "35700", "", true},
  };
  for (const Case& c : cases) {
    const ReplyAnswer& answer = answers.at(c.index);
    EXPECT_EQ(answer.word, c.word) << c.index;
    EXPECT_EQ(answer.channel, c.channel) << c.index;
    EXPECT_EQ(answer.line, c.line) << c.index;
    EXPECT_EQ(std::string(answer.name), c.name) << c.index;
    EXPECT_EQ(answer.served, c.served) << c.index;
  }
}

TEST(ReplyAnswers, AReplyThatDoesNotDecodeAnswers777Unnamed) {
  // An empty reply and a two-byte one must still yield all nine answers, each unserved.
  for (const std::string& reply : {std::string(), bytes({0, 0x01})}) {
    const auto answers = reply_answers(reply, '.');
    ASSERT_EQ(answers.size(), 9u);
    for (const ReplyAnswer& answer : answers) {
      EXPECT_EQ(answer.line, "777") << answer.word << " " << answer.channel;
      EXPECT_EQ(std::string(answer.name), "") << answer.word;
      EXPECT_FALSE(answer.served) << answer.word;
    }
  }
}

}  // namespace
}  // namespace channels
