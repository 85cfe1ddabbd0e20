// The help a program prints, from its option table.
#ifndef CLI_USAGE_H_
#define CLI_USAGE_H_

#include <cstddef>
#include <string>
#include <vector>

#include "cli/option_table.h"
#include "text/language.h"

namespace cli {

/// The help's widest line: an 80-column terminal shows it whole.
constexpr size_t kHelpWidth = 79;

/// One form of the command line, as words: the program's name, its mode
/// option, then "[--opt VALUE]" for each option of the mode, in the order
/// of the table, with the options that refine it inside its brackets:
/// "[--csv FILE [--csv-format FORM]]". The options that go with every mode
/// are left out.
std::vector<std::string> synopsis_form(const Program& program, int mode,
                                       text::Language language);

/// "Usage: prog ..." with a line per mode (the help and version modes on
/// one line), wrapped at kHelpWidth, then the options that go with every
/// mode and what the program does without a mode option.
std::string synopsis(const Program& program, text::Language language);

/// Every option with its value and its help, under the table's headings.
std::string option_list(const Program& program, text::Language language);

/// What an option's value must be, for the error of a bad one.
std::string expected_value(const Option& option, text::Language language);

/// The name of an option's value as the help shows it: "NAME", "fr|en".
std::string shown_value(const Option& option, text::Language language);

}  // namespace cli

#endif  // CLI_USAGE_H_
