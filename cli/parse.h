// Reading a command line with a program's option table.
#ifndef CLI_PARSE_H_
#define CLI_PARSE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "cli/option_table.h"
#include "text/language.h"
#include "text/message.h"

namespace cli {

enum class Problem {
  unknown_option,    // option: what was given
  not_an_option,     // option: a word given where an option goes
  missing_value,     // option
  unexpected_value,  // option: a flag given "=value"
  bad_value,         // option, value; expected: what it takes instead
  conflict,          // option, other: two that do not go together
  needs_mode,        // option, other: the mode option it goes with
};

struct Error {
  Problem problem = Problem::unknown_option;
  std::string option;
  std::string other;  // the bad value, or the other option
  // For a bad value that the table cannot judge alone (a cut longer than
  // the reply): what the value must be, {1} filled with expected_fill.
  const text::Message* expected = nullptr;
  std::string expected_fill;
};

/// An error that names an option and, for some problems, a value or a
/// second option.
inline Error error(Problem problem, std::string option,
                   std::string other = "") {
  Error made;
  made.problem = problem;
  made.option = std::move(option);
  made.other = std::move(other);
  return made;
}

/// One option as given, in the order of the command line.
struct Given {
  const Option* option;
  std::string value;    // "" for a flag
  uint32_t number = 0;  // an integer's value
};

struct Parsed {
  int mode = 0;
  std::vector<Given> given;
};

/// Reads the arguments after the program's name. "--opt value" and
/// "--opt=value" are the same; the value after an option is taken whatever
/// it looks like. One mode option at most, and every option must go with
/// the mode.
std::variant<Parsed, Error> parse(const Program& program,
                                  const std::vector<std::string>& args);

/// The row of an option as given ("--port", or an alias such as "-h");
/// nullptr when the program has none.
const Option* find_option(const Program& program, std::string_view name);

/// The language of the last valid --lang, found as parse finds the options
/// even on a line that holds a mistake; nothing when there is none.
std::optional<text::Language> language_option(
    const Program& program, const std::vector<std::string>& args);

/// "12", "0x1F": decimal or hexadecimal, never octal ("010" is ten);
/// nothing for anything else or for more than 2^32 - 1.
std::optional<uint32_t> read_integer(std::string_view text);

}  // namespace cli

#endif  // CLI_PARSE_H_
