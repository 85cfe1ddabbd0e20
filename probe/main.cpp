// tes2730-probe: finds the meter, says why a reading fails, logs readings.
#include <string>
#include <variant>
#include <vector>

#include "cli/arguments.h"
#include "cli/errors.h"
#include "cli/usage.h"
#include "probe/channel_guide.h"
#include "probe/console.h"
#include "probe/modes.h"
#include "probe/options.h"
#include "process/process_layer.h"
#include "text/console.h"
#include "text/message.h"

namespace {

using namespace probe;

using text::fill;
using text::Language;
using text::Message;
using text::text;

// What the help says after the options.
constexpr Message kHelpNotes = {
    "On Linux, comN: (any case, colon optional) is the device named by the "
    "variable\n"
    "COMN, else /dev/ttyS{N-1}; any other name is a device path. On "
    "Windows it is\n"
    "the COM port of that name.\n"
    "--watch writes one line per reading and, with --csv, appends a row of "
    "CSV to\n"
    "FILE (header time,port,reply,range_code,range,value,unit,status) for "
    "every\n"
    "reading, failed ones included; Ctrl-C stops it. At the end, a summary of "
    "the\n"
    "readings goes to standard error.\n"
    "\n"
    "Exit status of a diagnosis: 0 a plausible reading, 1 the port did not "
    "open,\n"
    "2 usage error, 3 no reply or fewer than 5 bytes, 4 a reply that is no "
    "plausible\n"
    "reading (the meter on HOLD included) or a meter that sends unasked. "
    "--scan:\n"
    "0 when the meter answered on a port, 3 if not. --watch: 0, 3 when every "
    "reading\n"
    "failed. Every form: 5 when its output cannot be written (standard "
    "output, or\n"
    "the CSV file of --watch).\n",
    "Sous Linux, comN: (majuscules ou minuscules, deux-points facultatif) "
    "est le\n"
    "périphérique que nomme la variable COMN, sinon /dev/ttyS{N-1} ; tout "
    "autre nom\n"
    "est un chemin de périphérique. Sous Windows, c'est le port COM de ce "
    "nom.\n"
    "--watch écrit une ligne par lecture et, avec --csv, ajoute à FICHIER "
    "une ligne\n"
    "CSV (en-tête time,port,reply,range_code,range,value,unit,status) pour "
    "chaque\n"
    "lecture, même échouée ; Ctrl-C l'arrête. À la fin, un bilan des "
    "lectures va\n"
    "sur la sortie d'erreur.\n"
    "\n"
    "Code de sortie d'un diagnostic : 0 une lecture plausible, 1 le port ne "
    "s'est pas\n"
    "ouvert, 2 erreur d'utilisation, 3 pas de réponse ou moins de 5 octets, 4 "
    "une\n"
    "réponse qui n'est pas une lecture plausible (multimètre en mode HOLD "
    "compris)\n"
    "ou un multimètre qui émet sans requête. --scan : 0 si le multimètre a "
    "répondu\n"
    "sur un port, 3 sinon. --watch : 0, 3 si toutes les lectures ont échoué. "
    "Chaque\n"
    "forme : 5 si sa sortie ne peut être écrite (la sortie standard, ou le "
    "fichier\n"
    "CSV de --watch).\n"};

std::string help(Language language) {
  return cli::synopsis(kProgram, language) + "\n" +
         cli::option_list(kProgram, language) + "\n" +
         text(language, kHelpNotes);
}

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
  }
  return cli::kUsageStatus;
}

}  // namespace

int main(int argc, char** argv) {
  // As the driver starts: the x87 unit's full precision for the channel
  // arithmetic, closed pipes as failed writes, and no closed standard
  // descriptor for the port to take the place of.
  process::start_up();
  console::start_up();
  const std::vector<std::string> args = cli::arguments(argc, argv);
  // A valid --lang counts for a mistake elsewhere on the line too.
  const Language language =
      cli::language_option(kProgram, args).value_or(text::user_language());
  const auto parsed = parse_options(args);
  if (const auto* error = std::get_if<cli::Error>(&parsed)) {
    text::write_err(cli::usage_error(kProgram, *error, language));
    return cli::kUsageStatus;
  }
  const int status = run(std::get<Options>(parsed), language);
  // Text that reached nobody is a failure, whatever the mode found.
  return text::output_lost() ? cli::kOutputLostStatus : status;
}
