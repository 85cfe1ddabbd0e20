// tes2730-probe: finds the meter, says why a reading fails, logs readings.
#include <string>
#include <variant>
#include <vector>

#include "cli/arguments.h"
#include "cli/errors.h"
#include "cli/usage.h"
#include "probe/channel_guide.h"
#include "probe/modes.h"
#include "probe/options.h"
#include "process/exit_status.h"
#include "process/process_layer.h"
#include "text/console.h"
#include "text/message.h"

namespace {

using namespace probe;

using process::ExitStatus;
using process::status_code;
using text::fill;
using text::Language;
using text::Message;
using text::text;

int run(const Options& options, Language language) {
  switch (options.mode) {
    case Mode::help: text::write_out(help(language)); return 0;
    case Mode::version:
      text::write_out(std::string("tes2730-probe " TES2730_VERSION "\n"));
      return 0;
    case Mode::channels: text::write_out(channel_guide(language)); return 0;
    case Mode::diagnose: return diagnose(options, language);
    case Mode::brief: return brief(options, language);
    case Mode::scan: return scan(language);
    case Mode::watch: return watch(options, language);
    case Mode::plot: return plot(options, language);
  }
  return status_code(ExitStatus::usage);
}

}  // namespace

int main(int argc, char** argv) {
  // As the driver starts: the x87 unit's full precision for the channel
  // arithmetic, closed pipes as failed writes, and no closed standard
  // descriptor for the port to take the place of.
  process::start_up();
  const std::vector<std::string> args = cli::arguments(argc, argv);
  // A valid --lang counts for a mistake elsewhere on the line too.
  const Language language =
      cli::language_option(kProgram, args).value_or(text::user_language());
  const auto parsed = parse_options(args);
  if (const auto* error = std::get_if<cli::Error>(&parsed)) {
    text::write_err(cli::usage_error(kProgram, *error, language));
    return status_code(ExitStatus::usage);
  }
  const int status = run(std::get<Options>(parsed), language);
  // Text that reached nobody is a failure, whatever the mode found.
  return text::output_lost() ? status_code(ExitStatus::output_lost) : status;
}
