// The probe's command line.
#ifndef PROBE_OPTIONS_H_
#define PROBE_OPTIONS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "driver/port_settings.h"
#include "probe/csv.h"
#include "text/language.h"

namespace probe {

enum class Mode { diagnose, brief, scan, watch, channels, help, version };

struct Options {
  Mode mode = Mode::diagnose;
  std::string port = driver::kPortName;  // the driver's own port by default
  uint32_t interval_ms = 1000;
  std::optional<uint32_t> count;  // readings to take; until Ctrl-C if none
  std::string csv_path;           // empty: no CSV file
  CsvForm csv_form = CsvForm::standard;
  std::optional<text::Language> language;
};

enum class OptionProblem {
  unknown_option,  // argument: the option
  missing_value,   // argument: the option
  bad_value,       // argument: the option, value: what was given
  conflict,        // argument and value: the two options
  needs_watch,     // argument: the option that only --watch takes
};

struct OptionError {
  OptionProblem problem;
  std::string argument;
  std::string value;
};

/// Reads the arguments after the program's name. "--opt value" and
/// "--opt=value" are the same; one mode at most.
std::variant<Options, OptionError> parse_options(
    const std::vector<std::string>& args);

/// The language a valid --lang anywhere on the command line asks for (the
/// last one), read as parse_options reads the arguments, even when they
/// hold a mistake; nothing when none does.
std::optional<text::Language> language_option(
    const std::vector<std::string>& args);

/// "1", "0.5", "2.25": seconds, up to a day, to whole milliseconds;
/// nothing for anything else (no sign, no exponent, no comma).
std::optional<uint32_t> parse_interval_ms(const std::string& text);

/// A whole number from 1 to 10^9; nothing for anything else.
std::optional<uint32_t> parse_count(const std::string& text);

}  // namespace probe

#endif  // PROBE_OPTIONS_H_
