/*
 * Builds the line a program prints for a mistake: usage_error picks the message for the problem,
 * fills in what was given and what was expected, adds the pointer to --help and hands the result
 * to error_line, which puts the program's name in front. The option and the other value come from
 * the command line, so usage_error passes both through text::visible first; error_line copies its
 * parts as they are.
 */
#include "cli/errors.h"

#include <cstring>

#include "cli/usage.h"
#include "text/message.h"
#include "text/visible.h"

namespace cli {
namespace {

using text::Language;
using text::Message;

struct ProblemText {
  Problem problem;
  Message message;  // {1}: the option, {2}: the value or the other option,
                    // {3}: what the value must be
};

constexpr ProblemText kProblems[] = {
    {Problem::unknown_option, {"unknown option {1}", "option inconnue {1}"}},
    {Problem::not_an_option,
     {"{1} is not an option", "{1} n'est pas une option"}},
    {Problem::missing_value, {"{1} needs a value", "{1} demande une valeur"}},
    {Problem::unexpected_value,
     {"{1} takes no value", "{1} ne prend pas de valeur"}},
    {Problem::bad_value,
     {"bad value \"{2}\" for {1} (expected: {3})",
      "valeur \"{2}\" incorrecte pour {1} (attendu : {3})"}},
    {Problem::conflict,
     {"{1} and {2} do not go together", "{1} et {2} ne vont pas ensemble"}},
    {Problem::needs_mode, {"{1} goes with {2} only", "{1} ne va qu'avec {2}"}},
};

// French puts a space before the colon.
constexpr Message kBetween = {": ", " : "};

constexpr Message kSeeHelp = {"; see {1} --help", " ; voir {1} --help"};

}  // namespace

std::string error_line(const char* program, Language language,
                       std::initializer_list<std::string_view> parts) {
  const char* between = text::text(language, kBetween);
  std::string line = program;
  for (const std::string_view part : parts) {
    // The separator goes before each part, so in English {"a", "b"} gives "prog: a: b".
    line += between;
    line += part;
  }
  return line + "\n";
}

std::string usage_error(const Program& program, const Error& error,
                        Language language) {
  std::string expected;
  // The error's own text comes first, since it can hold a limit the table does not know. An option
  // that is not in the table leaves expected empty, which unknown_option can bear: its message has
  // no {3}.
  if (error.expected != nullptr) {
    expected = text::fill(text::text(language, *error.expected),
                          {error.expected_fill});
  } else if (const Option* option = find_option(program, error.option)) {
    expected = expected_value(*option, language);
  }
  std::string what;
  for (const ProblemText& entry : kProblems) {
    if (entry.problem != error.problem) continue;
    what = text::fill(
        text::text(language, entry.message),
        {text::visible(error.option), text::visible(error.other), expected});
  }
  what += text::fill(text::text(language, kSeeHelp), {program.name});
  return error_line(program.name, language, {what});
}

}  // namespace cli
