// A program's command line as one table: each option's name, the value it
// takes, the modes it goes with and its help in English and French. The
// parser, the help printer and the check of the manual pages all walk it.
//
// A mode is what the program does on this run (diagnose, scan, serve...);
// mode n is bit n of a mask. Mode 0 is the one without a mode option.
// Help and version are modes too, and take every option, so that
// "--help --lang fr" works whatever else is on the line.
#ifndef CLI_OPTION_TABLE_H_
#define CLI_OPTION_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/message.h"

namespace cli {

/// What follows an option.
enum class Kind {
  flag,     // nothing
  text,     // any text but the empty one: a name, a path
  integer,  // a whole number, decimal or 0x.., from low to high
  checked,  // whatever the option's own check accepts
};

struct Value {
  Kind kind = Kind::flag;
  uint32_t low = 0, high = 0;                   // integer
  bool (*accepts)(std::string_view) = nullptr;  // checked
  const text::Message* expected = nullptr;      // checked: what it accepts
};

constexpr Value kFlag{};
constexpr Value kText{Kind::text};
constexpr Value integer(uint32_t low, uint32_t high) {
  return {Kind::integer, low, high};
}
constexpr Value checked(bool (*accepts)(std::string_view),
                        const text::Message* expected) {
  return {Kind::checked, 0, 0, accepts, expected};
}

constexpr int kNoMode = -1;
constexpr unsigned kAllModes = ~0u;
constexpr unsigned mode_bit(int mode) { return 1u << mode; }

struct Option {
  const char* name;            // "--port"
  const char* alias;           // "-h", or nullptr
  int id;                      // the program's own number for the option
  Value value;                 // what follows it
  const text::Message* shown;  // the value's name in the help ("NAME")
  unsigned modes;              // the modes it goes with
  int selects;                 // the mode it chooses, or kNoMode
  text::Message help;          // prose, unwrapped
  const text::Message* heading = nullptr;  // a group title before it
  const char* within = nullptr;  // the option it refines, which must be given
};

/// A flag that chooses a mode of its own.
constexpr Option mode_flag(const char* name, const char* alias, int id,
                           int mode, text::Message help) {
  return {name, alias, id, kFlag, nullptr, mode_bit(mode), mode, help};
}

/// The last two rows of every companion's table: --help (-h) and
/// --version.
constexpr Option help_option(int id, int mode) {
  return mode_flag("--help", "-h", id, mode,
                   {"show this text", "afficher ce texte"});
}
constexpr Option version_option(int id, int mode) {
  return mode_flag("--version", nullptr, id, mode,
                   {"show the version", "afficher la version"});
}

struct Program {
  const char* name;  // "tes2730-probe"
  const Option* options;
  size_t option_count;
  int mode_count;
  unsigned any_option_modes;          // the modes that take every option
  const text::Message* default_mode;  // what it does in mode 0, if said
  bool lists_modes;                   // a usage line per mode, or one for all
};

/// --lang's value, for every program: the words text::language_named
/// knows.
bool is_language(std::string_view value);
inline constexpr text::Message kLanguageShown = {"fr|en", "fr|en"};
inline constexpr text::Message kLanguageExpected = {"fr or en", "fr ou en"};
inline constexpr Value kLanguage = checked(is_language, &kLanguageExpected);

}  // namespace cli

#endif  // CLI_OPTION_TABLE_H_
