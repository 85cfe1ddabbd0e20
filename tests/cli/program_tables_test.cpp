// The two companions' option tables, checked as a whole: what a person
// reads in the help, in both languages.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "cli/option_table.h"
#include "cli/usage.h"
#include "probe/options.h"
#include "sim/sim_options.h"
#include "sim/sim_texts.h"

namespace cli {
namespace {

const Program* const kPrograms[] = {&probe::kProgram, &sim::kProgram};
constexpr text::Language kLanguages[] = {text::Language::en,
                                         text::Language::fr};

size_t columns(const std::string& line) {
  size_t count = 0;
  for (const char c : line) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

TEST(ProgramTables, EveryRowIsWholeAndEveryNameOnce) {
  for (const Program* program : kPrograms) {
    std::set<std::string> names;
    std::set<int> ids, modes;
    for (size_t i = 0; i < program->option_count; ++i) {
      const Option& option = program->options[i];
      SCOPED_TRACE(std::string(program->name) + " " + option.name);
      EXPECT_TRUE(names.insert(option.name).second);
      if (option.alias != nullptr) {
        EXPECT_TRUE(names.insert(option.alias).second);
      }
      EXPECT_TRUE(ids.insert(option.id).second);
      EXPECT_EQ(std::string(option.name).rfind("--", 0), 0u);
      for (const text::Language language : kLanguages) {
        EXPECT_NE(std::string(text::text(language, option.help)), "");
        if (option.value.kind != Kind::flag) {
          EXPECT_NE(shown_value(option, language), "");
          EXPECT_NE(expected_value(option, language), "");
        }
      }
      if (option.selects != kNoMode) {
        EXPECT_TRUE(modes.insert(option.selects).second);
        EXPECT_EQ(option.modes & mode_bit(option.selects),
                  mode_bit(option.selects));
        EXPECT_EQ(option.value.kind, Kind::flag);
      }
      EXPECT_NE(option.modes, 0u);
    }
    // Every mode but the first has its option; help and version are modes.
    for (int mode = 1; mode < program->mode_count; ++mode) {
      EXPECT_EQ(modes.count(mode), 1u) << program->name << " mode " << mode;
    }
    EXPECT_TRUE(names.count("-h") && names.count("--help") &&
                names.count("--version") && names.count("--lang"))
        << program->name;
  }
}

TEST(ProgramTables, TheHelpFitsAnEightyColumnTerminal) {
  for (const text::Language language : kLanguages) {
    const std::string helps[] = {synopsis(probe::kProgram, language),
                                 option_list(probe::kProgram, language),
                                 sim::usage(language)};
    for (const std::string& help : helps) {
      size_t start = 0;
      while (start < help.size()) {
        const size_t end = help.find('\n', start);
        const std::string line = help.substr(start, end - start);
        EXPECT_LE(columns(line), 79u) << line;
        start = end + 1;
      }
    }
  }
}

}  // namespace
}  // namespace cli
