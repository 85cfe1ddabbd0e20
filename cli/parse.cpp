/*
 * Reads argument words against a program's option table and gives back either the options or the
 * first mistake found. parse goes over the words once, left to right, to split, look up and check
 * each option; the mode and refinement checks come after, because an option may stand before the
 * mode option or the one it refines. language_option walks the words in the same steps but passes
 * over mistakes, so a language can be found even when parse returns an Error.
 */
#include "cli/parse.h"

#include <cstring>

namespace cli {

bool is_language(std::string_view value) {
  return text::language_named(value).has_value();
}

const Option* find_option(const Program& program, std::string_view name) {
  for (size_t i = 0; i < program.option_count; ++i) {
    const Option& option = program.options[i];
    if (name == option.name ||
        (option.alias != nullptr && name == option.alias)) {
      return &option;
    }
  }
  return nullptr;
}

namespace {

// "--opt=value" gives both; a short alias never takes "=".
void split(const std::string& arg, std::string& name,
           std::optional<std::string>& value) {
  // The cut is at the first "=": "--csv=a=b" gives "--csv" and "a=b", and "--csv=" gives an empty
  // value, which is not the same as none.
  name = arg;
  value.reset();
  const size_t equals = arg.find('=');
  if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
    name = arg.substr(0, equals);
    value = arg.substr(equals + 1);
  }
}

bool acceptable(const Value& kind, const std::string& value, uint32_t& number) {
  switch (kind.kind) {
    case Kind::flag: return true;
    case Kind::text: return !value.empty();
    case Kind::integer: {
      const auto read = read_integer(value);
      // number is written for an accepted integer alone; for the other kinds it keeps the 0 it has
      // in Given.
      if (!read || *read < kind.low || *read > kind.high) return false;
      number = *read;
      return true;
    }
    case Kind::checked: return kind.accepts(value);
  }
  return false;
}

// The mode option of a mode, for the messages.
const char* mode_option(const Program& program, int mode) {
  for (size_t i = 0; i < program.option_count; ++i) {
    if (program.options[i].selects == mode) return program.options[i].name;
  }
  return "";
}

}  // namespace

std::optional<uint32_t> read_integer(std::string_view text) {
  unsigned base = 10;
  // "0x" alone has size 2, so it stays decimal and fails at its 'x'.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const char c : text) {
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    value = value * base + digit;
    // Checked after each digit, so value is at most 2^32 - 1 before the next step and the 64-bit
    // product cannot overflow; "4294967296" is refused at its last digit.
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<uint32_t>(value);
}

std::variant<Parsed, Error> parse(const Program& program,
                                  const std::vector<std::string>& args) {
  Parsed parsed;
  const Option* chosen = nullptr;  // the mode option, once given
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name;
    std::optional<std::string> value;
    split(args[i], name, value);
    const Option* option = find_option(program, name);
    if (option == nullptr) {
      // A word without a dash is no misspelt option: the program takes
      // options only.
      return error(args[i].rfind('-', 0) == 0 ? Problem::unknown_option
                                              : Problem::not_an_option,
                   args[i]);
    }
    if (option->value.kind == Kind::flag) {
      // A flag written "--help=" is refused too: an empty value is still a value.
      if (value) return error(Problem::unexpected_value, name);
      value = "";
    } else if (!value) {
      if (i + 1 == args.size()) return error(Problem::missing_value, name);
      value = args[++i];
    }
    Given given{option, *value};
    if (!acceptable(option->value, *value, given.number)) {
      return error(Problem::bad_value, name, *value);
    }
    if (option->selects != kNoMode) {
      // The same mode option given twice is also a conflict, with itself.
      if (chosen != nullptr) {
        return error(Problem::conflict, chosen->name, option->name);
      }
      chosen = option;
      parsed.mode = option->selects;
    }
    parsed.given.push_back(given);
  }
  // These modes return before both checks below, so an option given without the one it refines
  // passes too.
  if ((program.any_option_modes & mode_bit(parsed.mode)) != 0) return parsed;
  for (const Given& given : parsed.given) {
    const Option& option = *given.option;
    if ((option.modes & mode_bit(parsed.mode)) != 0) continue;
    if (chosen != nullptr) {
      return error(Problem::conflict, option.name, chosen->name);
    }
    // Without a mode option: name the first mode it goes with.
    for (int mode = 0; mode < program.mode_count; ++mode) {
      if ((option.modes & mode_bit(mode)) != 0) {
        return error(Problem::needs_mode, option.name,
                     mode_option(program, mode));
      }
    }
  }
  // An option that refines another goes with it only.
  for (const Given& given : parsed.given) {
    const char* within = given.option->within;
    if (within == nullptr) continue;
    bool found = false;
    for (const Given& other : parsed.given) {
      // within is compared with the row's name, so an option given by its alias counts, wherever
      // it stands on the line.
      found = found || std::strcmp(other.option->name, within) == 0;
    }
    if (!found) return error(Problem::needs_mode, given.option->name, within);
  }
  return parsed;
}

std::optional<text::Language> language_option(
    const Program& program, const std::vector<std::string>& args) {
  std::optional<text::Language> language;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name;
    std::optional<std::string> value;
    split(args[i], name, value);
    const Option* option = find_option(program, name);
    if (option == nullptr || option->value.kind == Kind::flag) continue;
    if (!value) {
      if (i + 1 == args.size()) break;
      // Steps over the value as parse does: if --csv takes a value, then in "--csv --lang fr" that
      // value is "--lang", and no language is set.
      value = args[++i];
    }
    if (std::strcmp(option->name, "--lang") != 0) continue;
    // An invalid --lang leaves the earlier choice as it was.
    if (const auto named = text::language_named(*value)) language = named;
  }
  return language;
}

}  // namespace cli
