// tes2730-probe: finds the meter, says why a reading fails, logs readings.
#include <string>
#include <variant>
#include <vector>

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

constexpr Message kUsage = {
    "Usage: tes2730-probe [--port NAME]       diagnose one port (default "
    "com1:, as the driver)\n"
    "       tes2730-probe --scan              find the meter on every serial "
    "port\n"
    "       tes2730-probe --watch [--port NAME] [--interval S] [--count N]\n"
    "                     [--csv FILE [--csv-format rfc4180|spreadsheet]]\n"
    "                                         a reading every S seconds "
    "(default 1)\n"
    "       tes2730-probe --channels          what each ea and ead channel "
    "answers\n"
    "       tes2730-probe --brief [--port NAME]  the diagnosis in one line\n"
    "       tes2730-probe --help | --version\n"
    "Every form takes --lang fr|en.\n"
    "\n"
    "On Linux, comN: (any case, colon optional) is the device named by the "
    "variable\n"
    "COMN, else /dev/ttyS{N-1}; any other name is a device path. On "
    "Windows it is\n"
    "the COM port of that name.\n"
    "--watch writes one line per reading and, with --csv, appends a row of "
    "CSV to\n"
    "FILE (header time,port,reply,range_code,range,value,unit,status) for "
    "every\n"
    "reading, failed ones included; Ctrl-C stops it. --csv-format spreadsheet "
    "writes\n"
    "the form a French spreadsheet opens on a double-click. At the end, a "
    "summary\n"
    "of the readings goes to standard error.\n"
    "\n"
    "Exit status of a diagnosis: 0 a plausible reading, 1 the port did not "
    "open,\n"
    "2 usage error, 3 no reply or fewer than 5 bytes, 4 a reply that is no "
    "plausible\n"
    "reading (the meter on HOLD included). --scan: 0 when the meter answered "
    "on a\n"
    "port, 3 if not. --watch: 0, 3 when every reading failed. Every form: 5 "
    "when\n"
    "its output cannot be written (standard output, or the CSV file of\n"
    "--watch).\n",
    "Usage : tes2730-probe [--port NOM]        diagnostique un port (par "
    "défaut com1:, comme le pilote)\n"
    "        tes2730-probe --scan              cherche le multimètre sur "
    "chaque port série\n"
    "        tes2730-probe --watch [--port NOM] [--interval S] [--count N]\n"
    "                      [--csv FICHIER [--csv-format rfc4180|tableur]]\n"
    "                                          une lecture toutes les S "
    "secondes (1 par défaut)\n"
    "        tes2730-probe --channels          ce que répond chaque canal ea "
    "et ead\n"
    "        tes2730-probe --brief [--port NOM]  le diagnostic en une ligne\n"
    "        tes2730-probe --help | --version\n"
    "Chaque forme accepte --lang fr|en.\n"
    "\n"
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
    "lecture, même échouée ; Ctrl-C l'arrête. --csv-format tableur écrit la "
    "forme\n"
    "qu'un tableur français ouvre d'un double-clic. À la fin, un bilan des "
    "lectures\n"
    "va sur la sortie d'erreur.\n"
    "\n"
    "Code de sortie d'un diagnostic : 0 une lecture plausible, 1 le port ne "
    "s'est pas\n"
    "ouvert, 2 erreur d'utilisation, 3 pas de réponse ou moins de 5 octets, 4 "
    "une\n"
    "réponse qui n'est pas une lecture plausible (multimètre en mode HOLD "
    "compris).\n"
    "--scan : 0 si le multimètre a répondu sur un port, 3 sinon. --watch : 0, "
    "3 si\n"
    "toutes les lectures ont échoué. Chaque forme : 5 si sa sortie ne peut "
    "être\n"
    "écrite (la sortie standard, ou le fichier CSV de --watch).\n"};

constexpr Message kUnknownOption = {
    "tes2730-probe: unknown option {1}; see tes2730-probe --help",
    "tes2730-probe : option inconnue {1} ; voir tes2730-probe --help"};
constexpr Message kMissingValue = {
    "tes2730-probe: {1} needs a value; see tes2730-probe --help",
    "tes2730-probe : {1} demande une valeur ; voir tes2730-probe --help"};
constexpr Message kBadValue = {
    "tes2730-probe: bad value \"{2}\" for {1}; see tes2730-probe --help",
    "tes2730-probe : valeur \"{2}\" incorrecte pour {1} ; voir tes2730-probe "
    "--help"};
constexpr Message kConflict = {
    "tes2730-probe: {1} and {2} do not go together; see tes2730-probe --help",
    "tes2730-probe : {1} et {2} ne vont pas ensemble ; voir tes2730-probe "
    "--help"};
constexpr Message kNeedsWatch = {
    "tes2730-probe: {1} goes with --watch only; see tes2730-probe --help",
    "tes2730-probe : {1} ne va qu'avec --watch ; voir tes2730-probe --help"};

// A write to standard output failed (or --watch's CSV file failed).
constexpr int kOutputLost = 5;

int run(const Options& options, Language language) {
  switch (options.mode) {
    case Mode::help: text::write_out(text(language, kUsage)); return 0;
    case Mode::version:
      text::write_out(std::string("tes2730-probe " TES2730_VERSION "\n"));
      return 0;
    case Mode::channels: text::write_out(channel_guide(language)); return 0;
    case Mode::diagnose: return diagnose(options, language);
    case Mode::brief: return brief(options, language);
    case Mode::scan: return scan(language);
    case Mode::watch: return watch(options, language);
  }
  return 2;
}

int usage_error(const OptionError& error, Language language) {
  const Message* message = &kUnknownOption;
  switch (error.problem) {
    case OptionProblem::unknown_option: message = &kUnknownOption; break;
    case OptionProblem::missing_value: message = &kMissingValue; break;
    case OptionProblem::bad_value: message = &kBadValue; break;
    case OptionProblem::conflict: message = &kConflict; break;
    case OptionProblem::needs_watch: message = &kNeedsWatch; break;
  }
  text::write_err(
      fill(text(language, *message), {error.argument, error.value}) + "\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // As the driver starts: the x87 unit's full precision for the channel
  // arithmetic, closed pipes as failed writes, and no closed standard
  // descriptor for the port to take the place of.
  process::start_up();
  console::start_up();
  const std::vector<std::string> args = console::arguments(argc, argv);
  // A valid --lang counts for a mistake elsewhere on the line too.
  const Language language =
      language_option(args).value_or(text::user_language());
  const auto parsed = parse_options(args);
  if (const auto* error = std::get_if<OptionError>(&parsed)) {
    return usage_error(*error, language);
  }
  const int status = run(std::get<Options>(parsed), language);
  // Text that reached nobody is a failure, whatever the mode found.
  return text::output_lost() ? kOutputLost : status;
}
