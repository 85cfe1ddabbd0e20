#include "driver/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace driver {
namespace {

using Words = std::vector<std::string>;

struct SplitCase {
  const char* command_line;
  Words words;  // the program's name first
};

class SplitCommandLine : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLine, GivesTheWords) {
  EXPECT_EQ(split_command_line(GetParam().command_line), GetParam().words);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SplitCommandLine,
    testing::Values(
        SplitCase{"", {}}, SplitCase{"tes2730.exe", {"tes2730.exe"}},
        SplitCase{"tes2730.exe ea 1", {"tes2730.exe", "ea", "1"}},
        // Bytes 1 to 32 separate, a run of them is one separator.
        SplitCase{"p\t\x01 ea\r\n\x1f"
                  "0",
                  {"p", "ea", "0"}},
        SplitCase{"  p  ea  ", {"p", "ea"}},
        // Quoted stretches keep their blanks and lose their quotes.
        SplitCase{"p \"ea\" \"1\"", {"p", "ea", "1"}},
        SplitCase{"p \"ea \"", {"p", "ea "}},
        SplitCase{"p \"a b\"c", {"p", "a bc"}},
        SplitCase{"p x\"y z\"w v", {"p", "xy zw", "v"}},
        SplitCase{"\"C:\\Program Files\\tes2730.exe\" titre",
                  {"C:\\Program Files\\tes2730.exe", "titre"}},
        // An empty quoted word between separators is no word at all.
        SplitCase{"p \"\" ea", {"p", "ea"}},
        SplitCase{"p \"\"\"\" ea", {"p", "ea"}},
        SplitCase{"p \"\"ea", {"p", "ea"}},
        // An unclosed quote runs to the end.
        SplitCase{"p \"ea 1", {"p", "ea 1"}},
        // A word that comes out empty ends the list.
        SplitCase{"p ea \"", {"p", "ea"}}, SplitCase{"p \" ea", {"p", " ea"}},
        // Bytes above 127 are word bytes, not separators.
        SplitCase{"p \xE9t\xE9 \xFF", {"p", "\xE9t\xE9", "\xFF"}}));

TEST(SplitCommandLine, EndsAtTheFirstZeroByte) {
  const std::string line("p ea\0 1", 7);
  EXPECT_EQ(split_command_line(line), (Words{"p", "ea"}));
}

TEST(SplitCommandLine, KeepsAWindowsSizedWordWhole) {
  const std::string word(32000, 'x');
  const Words words = split_command_line("p ea " + word);
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[2], word);
}

TEST(WordsFromArgv, SkipsTheProgramNameAndEmptyArguments) {
  const char* argv[] = {"tes2730", "", "ea", "", "1", nullptr};
  EXPECT_EQ(words_from_argv(5, argv), (Words{"ea", "1"}));
}

TEST(CommandWords, TheSystemsWholeLineWinsOverArgv) {
  // Where the system keeps the whole line, argv (cut by the C runtime's
  // rules) is not the source: the quoted blank stays in its word.
  const char* argv[] = {"tes2730", "ea", "0", nullptr};
  EXPECT_EQ(command_words(std::string("tes2730.exe \"ea 1\" 2"), 3, argv),
            (Words{"ea 1", "2"}));
  EXPECT_EQ(command_words(std::string(""), 3, argv), Words{});
  EXPECT_EQ(command_words(std::nullopt, 3, argv), (Words{"ea", "0"}));
}

}  // namespace
}  // namespace driver
