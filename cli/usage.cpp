/*
 * Builds the help text from the option table: synopsis makes the usage lines and option_list the
 * options with their help. When the program lists its modes, synopsis calls synopsis_form for each
 * mode that does not take every option, and gathers the mode options of the others on one line. An
 * option shared by all the listed modes would repeat in each form, so every_mode keeps it out of
 * them and synopsis names it once below. expected_value words what a row accepts from the same
 * fields the parser checks.
 */
#include "cli/usage.h"

#include "text/message.h"
#include "text/wrap.h"

namespace cli {
namespace {

using text::Language;
using text::Message;

constexpr Message kUsage = {"Usage: ", "Usage : "};
constexpr Message kOptions = {"[options]", "[options]"};
constexpr Message kEveryForm = {"Every form also takes {1}.",
                                "Chaque forme accepte aussi {1}."};
constexpr Message kWithout = {"Without a mode option: {1}.",
                              "Sans option de mode : {1}."};
constexpr Message kInteger = {"a whole number from {1} to {2}, decimal or 0x..",
                              "un nombre entier de {1} à {2}, en décimal ou "
                              "0x.."};
constexpr Message kNotEmpty = {"a value that is not empty",
                               "une valeur non vide"};
constexpr Message kNothing = {"no value", "aucune valeur"};

bool is_mode_option(const Option& option) { return option.selects != kNoMode; }

// Modes that take every option are passed over: with modes 0 to 2 and mode 2 such a one, a mask
// with bits 0 and 1 is enough.
bool every_mode(const Program& program, const Option& option) {
  for (int mode = 0; mode < program.mode_count; ++mode) {
    if ((program.any_option_modes & mode_bit(mode)) != 0) continue;
    if ((option.modes & mode_bit(mode)) == 0) return false;
  }
  return true;
}

std::string names(const Option& option, std::string_view between) {
  std::string shown;
  if (option.alias != nullptr) {
    shown += option.alias;
    shown += between;
  }
  return shown + option.name;
}

std::string with_value(const Option& option, Language language) {
  std::string shown = option.name;
  if (option.value.kind != Kind::flag) {
    shown += ' ';
    shown += shown_value(option, language);
  }
  return shown;
}

}  // namespace

std::string shown_value(const Option& option, Language language) {
  if (option.shown != nullptr) return text::text(language, *option.shown);
  return "";
}

std::vector<std::string> synopsis_form(const Program& program, int mode,
                                       Language language) {
  std::vector<std::string> words = {program.name};
  for (size_t i = 0; i < program.option_count; ++i) {
    const Option& option = program.options[i];
    // The mode option, where the mode has one, comes right after the name: synopsis counts on
    // finding it as words[1].
    if (option.selects == mode) words.push_back(with_value(option, language));
  }
  for (size_t i = 0; i < program.option_count; ++i) {
    const Option& option = program.options[i];
    if (is_mode_option(option) || every_mode(program, option) ||
        option.within != nullptr || (option.modes & mode_bit(mode)) == 0) {
      continue;
    }
    // The options that refine this one go inside its brackets.
    std::string nested;
    for (size_t j = 0; j < program.option_count; ++j) {
      const Option& inner = program.options[j];
      // Both names are C strings, so one is made a std::string to compare the characters and not
      // the pointers.
      if (inner.within != nullptr && option.name == std::string(inner.within)) {
        nested += " [" + with_value(inner, language) + "]";
      }
    }
    words.push_back("[" + with_value(option, language) + nested + "]");
  }
  return words;
}

std::string synopsis(const Program& program, Language language) {
  const std::string lead = text::text(language, kUsage);
  // Later lines start under the first form: 7 columns in for "Usage: ", 8 for the French.
  const std::string indent(text::columns(lead), ' ');
  std::string out;
  if (!program.lists_modes) {
    out = lead + program.name + " " + text::text(language, kOptions) + "\n";
  } else {
    for (int mode = 0; mode < program.mode_count; ++mode) {
      if ((program.any_option_modes & mode_bit(mode)) != 0) continue;
      const std::vector<std::string> words =
          synopsis_form(program, mode, language);
      // The width of what wrapped lines are to stand clear of: the name and the mode option, or
      // the name alone in mode 0. For "prog --scan" it is 4 + 6 and two spaces, 12.
      const size_t first = words.size() > 1 && mode != 0
                               ? words[0].size() + words[1].size() + 2
                               : words[0].size() + 1;
      out += out.empty() ? lead : indent;
      out +=
          text::wrap(words, kHelpWidth, indent.size(), indent.size() + first) +
          "\n";
    }
  }
  // The help and version modes: "prog -h | --help | --version".
  std::string quick = program.name;
  bool first = true;
  for (size_t i = 0; i < program.option_count; ++i) {
    const Option& option = program.options[i];
    // is_mode_option must come first: kNoMode is -1, and mode_bit cannot shift by a negative
    // count.
    if (!is_mode_option(option) ||
        (program.any_option_modes & mode_bit(option.selects)) == 0) {
      continue;
    }
    quick += (first ? " " : " | ") + names(option, " | ");
    first = false;
  }
  if (!first) out += indent + quick + "\n";
  if (program.lists_modes) {
    std::string every;
    for (size_t i = 0; i < program.option_count; ++i) {
      const Option& option = program.options[i];
      if (is_mode_option(option) || !every_mode(program, option)) continue;
      if (!every.empty()) every += ", ";
      every += with_value(option, language);
    }
    if (!every.empty()) {
      out += text::fill(text::text(language, kEveryForm), {every}) + "\n";
    }
    if (program.default_mode != nullptr) {
      out += text::fill(text::text(language, kWithout),
                        {text::text(language, *program.default_mode)}) +
             "\n";
    }
  }
  return out;
}

std::string option_list(const Program& program, Language language) {
  // The help starts in one column for all, unless a name is too long.
  size_t width = 0;
  // The left parts are all built and measured before anything is printed, as the column depends on
  // every one of them.
  std::vector<std::string> left;
  for (size_t i = 0; i < program.option_count; ++i) {
    const Option& option = program.options[i];
    std::string shown = "  " + names(option, ", ");
    if (option.value.kind != Kind::flag) {
      shown += " " + shown_value(option, language);
    }
    // A left part of up to 20 columns counts towards the column, with two spaces after it; a
    // longer one is left out so that it does not push all the help to the right.
    if (text::columns(shown) + 2 <= 22 && text::columns(shown) + 2 > width) {
      width = text::columns(shown) + 2;
    }
    left.push_back(shown);
  }
  std::string out;
  for (size_t i = 0; i < program.option_count; ++i) {
    const Option& option = program.options[i];
    if (option.heading != nullptr) {
      if (!out.empty()) out += '\n';
      out += text::text(language, *option.heading);
      out += '\n';
    }
    out += left[i];
    // The help starts in its column, below the name if that is too long.
    const size_t at = text::columns(left[i]);
    // One space is enough here: with width 22, a left part of 21 columns keeps its help on the
    // same line and one of 22 does not. The test also keeps the unsigned width - at below from
    // wrapping round.
    if (at + 1 > width) {
      out += '\n';
      out.append(width, ' ');
    } else {
      out.append(width - at, ' ');
    }
    out +=
        text::wrap(text::text(language, option.help), kHelpWidth, width, width);
    out += '\n';
  }
  return out;
}

std::string expected_value(const Option& option, Language language) {
  const Value& value = option.value;
  switch (value.kind) {
    case Kind::flag: return text::text(language, kNothing);
    case Kind::text: return text::text(language, kNotEmpty);
    case Kind::integer:
      return text::fill(
          text::text(language, kInteger),
          {std::to_string(value.low), std::to_string(value.high)});
    // A checked row must have its expected text: it is read here without a test for null.
    case Kind::checked: return text::text(language, *value.expected);
  }
  return "";
}

}  // namespace cli
