#include "driver/command_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace driver {
namespace {

TEST(CommandTable, HoldsThe37WordsInTheirOrder) {
  const char* expected[] = {
      "ea",       "nea",      "ead",    "nead",   "sa",     "nsa",    "rsa",
      "sad",      "nsad",     "rsad",   "eb",     "neb",    "sb",     "nsb",
      "rsb",      "titre",    "detail", "stdea",  "stdnea", "stdead", "stdeas",
      "stdnead",  "stdsa",    "stdnsa", "stdrsa", "stdsad", "stdsas", "stdnsad",
      "stdrsad",  "stdrsas",  "stdeb",  "stdneb", "stdsb",  "stdnsb", "stdrsb",
      "stdtitre", "stddetail"};
  ASSERT_EQ(std::size(expected), kCommandCount);
  std::set<std::string_view> distinct;
  for (size_t i = 0; i < kCommandCount; ++i) {
    EXPECT_EQ(command_table[i].word, expected[i]) << "row " << i + 1;
    distinct.insert(command_table[i].word);
  }
  EXPECT_EQ(distinct.size(), kCommandCount);
}

TEST(CommandTable, ReachesTheCallLayerExactlyForTheStdWords) {
  for (const Command& entry : command_table) {
    const bool std_word = entry.word.rfind("std", 0) == 0;
    // Alternatives 6 and up are the call-layer entry points.
    EXPECT_EQ(entry.operation.index() >= 6, std_word) << entry.word;
  }
}

}  // namespace
}  // namespace driver
