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
#include "text/wrap.h"

namespace cli {
namespace {

const Program* const kPrograms[] = {&probe::kProgram, &sim::kProgram};
constexpr text::Language kLanguages[] = {text::Language::en,
                                         text::Language::fr};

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
        // A mode's option may take a value (--plot FILE); its usage line
        // then shows it.
        if (option.value.kind != Kind::flag) {
          EXPECT_EQ(
              synopsis_form(*program, option.selects, text::Language::en)[1],
              std::string(option.name) + " " +
                  shown_value(option, text::Language::en));
        }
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
    const std::string helps[] = {probe::help(language), sim::usage(language)};
    for (const std::string& help : helps) {
      size_t start = 0;
      while (start < help.size()) {
        const size_t end = help.find('\n', start);
        const std::string line = help.substr(start, end - start);
        EXPECT_LE(text::columns(line), kHelpWidth) << line;
        start = end + 1;
      }
    }
  }
}

// Each option's help, wrapped at a few widths and columns as the help
// does: no line wider than asked unless one word is, no line that starts
// with the French ; : ! ? or » or ends with «, and every word kept.
TEST(ProgramTables, EveryHelpTextWrapsAtAnyWidth) {
  for (const Program* program : kPrograms) {
    for (size_t i = 0; i < program->option_count; ++i) {
      const Option& option = program->options[i];
      for (const text::Language language : kLanguages) {
        const std::string help = text::text(language, option.help);
        EXPECT_EQ(help.find('\n'), std::string::npos)
            << option.name << ": the wrap makes the lines";
        for (const size_t width : {40u, 60u, 79u}) {
          SCOPED_TRACE(std::string(option.name) + " at " +
                       std::to_string(width));
          const std::string wrapped = text::wrap(help, width, 20, 20);
          std::string rejoined;
          size_t start = 0;
          while (start <= wrapped.size()) {
            size_t end = wrapped.find('\n', start);
            if (end == std::string::npos) end = wrapped.size();
            std::string line = wrapped.substr(start, end - start);
            if (start > 0) {
              EXPECT_EQ(line.substr(0, 20), std::string(20, ' '));
              line = line.substr(20);
            }
            const size_t used = 20 + text::columns(line);
            EXPECT_TRUE(used <= width || text::words_of(line).size() == 1)
                << line;
            EXPECT_EQ(std::string(";:!?").find(line[0]), std::string::npos)
                << line;
            EXPECT_NE(line.rfind("»", 0), 0u) << line;
            EXPECT_FALSE(line.size() >= 2 &&
                         line.substr(line.size() - 2) == "«")
                << line;
            rejoined += (start > 0 ? " " : "") + line;
            start = end + 1;
          }
          EXPECT_EQ(rejoined, help);
        }
      }
    }
  }
}

}  // namespace
}  // namespace cli
