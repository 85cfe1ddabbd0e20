// The probe's command line: its option table and what it makes of a line.
#ifndef PROBE_OPTIONS_H_
#define PROBE_OPTIONS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/option_table.h"
#include "cli/parse.h"
#include "readings/log_form.h"
#include "text/language.h"
#include "ucommw32/port_settings.h"

namespace probe {

/// In the order of the help's usage lines; the diagnosis needs no option.
enum class Mode { diagnose, scan, watch, plot, channels, brief, help, version };

struct Options {
  Mode mode = Mode::diagnose;
  std::string port = ucommw32::kPortName;  // the driver's own port by default
  uint32_t interval_ms = 1000;
  std::optional<uint32_t> count;  // readings to take; until Ctrl-C if none
  std::string csv_path;           // empty: no CSV file
  readings::CsvForm csv_form = readings::CsvForm::standard;
  std::string plot_path;    // the log --plot draws
  std::string output_path;  // empty: the figure on standard output
};

/// The probe's options, for the parser, the help and the manual's check.
extern const cli::Program kProgram;

/// The whole --help: the usage lines, the options, then the notes on
/// ports, the watch and the exit statuses, on lines of cli::kHelpWidth.
std::string help(text::Language language);

/// Reads the arguments after the program's name.
std::variant<Options, cli::Error> parse_options(
    const std::vector<std::string>& args);

/// "1", "0.5", "0,5", "2.25": seconds, up to a day, to whole milliseconds;
/// nothing for anything else (no sign, no exponent).
std::optional<uint32_t> parse_interval_ms(std::string_view text);

}  // namespace probe

#endif  // PROBE_OPTIONS_H_
