#include "driver/command_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace driver {
namespace {

// The words are checked against the rules that relate them, not against a
// copy of themselves: a misspelt or missing word breaks its pair.
const Command* find(std::string_view word) {
  for (const Command& entry : command_table) {
    if (entry.word == word) return &entry;
  }
  return nullptr;
}

bool is_std(std::string_view word) { return word.rfind("std", 0) == 0; }

// The operation alternative a plain operation's call-layer twin has: the
// plain alternatives are 0 to 5, the Std ones 6 to 13 in the same order,
// with the single-precision ones after their double ones.
size_t std_twin(size_t plain) {
  constexpr size_t kTwin[] = {6, 7, 8, 10, 11, 13};
  return kTwin[plain];
}

TEST(CommandTable, HoldsDistinctLowerCaseWords) {
  std::set<std::string_view> distinct;
  for (const Command& entry : command_table) {
    EXPECT_FALSE(entry.word.empty());
    for (char c : entry.word) EXPECT_TRUE(c >= 'a' && c <= 'z') << entry.word;
    distinct.insert(entry.word);
  }
  EXPECT_EQ(distinct.size(), kCommandCount);
}

TEST(CommandTable, EveryPlainWordHasItsStdTwinInTheSameOrder) {
  std::vector<std::string_view> plain_order;
  std::vector<std::string_view> twin_order;
  for (const Command& entry : command_table) {
    if (is_std(entry.word)) continue;
    plain_order.push_back(entry.word);
    const Command* twin = find("std" + std::string(entry.word));
    ASSERT_NE(twin, nullptr) << entry.word;
    EXPECT_EQ(twin->operation.index(), std_twin(entry.operation.index()))
        << entry.word;
  }
  for (const Command& entry : command_table) {
    if (is_std(entry.word) && find(entry.word.substr(3)) != nullptr) {
      twin_order.push_back(entry.word.substr(3));
    }
  }
  EXPECT_EQ(twin_order, plain_order);
  // The plain words come first, then the call layer's.
  for (size_t i = 0; i < kCommandCount; ++i) {
    EXPECT_EQ(is_std(command_table[i].word), i >= plain_order.size())
        << command_table[i].word;
  }
}

// stdeas, stdsas, stdrsas: the real channel words ending in d, in single
// precision, each right after its double twin.
TEST(CommandTable, SinglePrecisionWordsFollowTheirDoubleTwins) {
  int singles = 0;
  for (size_t i = 0; i < kCommandCount; ++i) {
    const std::string_view word = command_table[i].word;
    if (!is_std(word) || find(word.substr(3)) != nullptr) continue;
    ++singles;
    ASSERT_EQ(word.back(), 's') << word;
    const std::string double_word =
        std::string(word.substr(0, word.size() - 1)) + "d";
    ASSERT_GT(i, 0u);
    EXPECT_EQ(command_table[i - 1].word, double_word) << word;
    const Command* plain = find(double_word.substr(3));
    ASSERT_NE(plain, nullptr) << word;
    // RealOfChannel -> Std<StdSingleOfChannel>, RealOfChannelReal ->
    // Std<StdSingleOfChannelSingle>.
    const size_t expected = plain->operation.index() == 2 ? 9 : 12;
    EXPECT_EQ(command_table[i].operation.index(), expected) << word;
  }
  EXPECT_EQ(singles, 3);
}

TEST(CommandTable, ReachesTheCallLayerExactlyForTheStdWords) {
  for (const Command& entry : command_table) {
    // Alternatives 6 and up are the call-layer entry points.
    EXPECT_EQ(entry.operation.index() >= 6, is_std(entry.word)) << entry.word;
  }
}

}  // namespace
}  // namespace driver
