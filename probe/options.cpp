/*
 * Turns the probe's command line into an Options value and builds the help text, both from one
 * constant table. Each row of kOptions ties an option to the check on its value, the modes it goes
 * with and the mode it chooses. kProgram hands that table to cli::parse, cli::synopsis and
 * cli::option_list, so what is accepted and what is documented come from the same rows.
 * parse_options then converts the parsed values, switching on each row's id. The checks in the
 * table call the same functions as that conversion, which relies on them having passed.
 */
#include "probe/options.h"

#include "cli/usage.h"
#include "text/language.h"
#include "text/message.h"
#include "text/wrap.h"

namespace probe {
namespace {

using cli::kNoMode;
using cli::mode_bit;
using text::Language;
using text::Message;
using text::text;

// One day, 86400 s times 1000, and itself allowed: "86400" passes, "86400.001" does not.
// kSecondsExpected states the same limit in words, so the two change together.
constexpr uint32_t kMaxIntervalMs = 86400000;
// Stays below the uint32_t maximum of 4294967295, the type Options keeps the count in.
constexpr uint32_t kMaxCount = 1000000000;

// Links a row of kOptions to its case in parse_options. A new option that carries a value needs an
// id here, a row and a case; without the case, the default branch drops its value silently.
enum Id {
  kPort,
  kScan,
  kWatch,
  kInterval,
  kCount,
  kCsv,
  kCsvFormat,
  kPlot,
  kOutput,
  kChannels,
  kBrief,
  kLang,
  kHelp,
  kVersion
};

// The table holds modes as plain integers; parse_options casts back to Mode.
constexpr int mode(Mode m) { return static_cast<int>(m); }
// One mode as a mask, so that a row can OR together the modes its option goes with.
constexpr unsigned bit(Mode m) { return mode_bit(mode(m)); }

// Tells only whether the text is valid; the number is thrown away and parsed again in
// parse_options.
bool is_interval(std::string_view text) {
  return parse_interval_ms(text).has_value();
}
bool is_csv_form(std::string_view text) {
  return readings::csv_form_named(text).has_value();
}

// What the help calls each value, and what a bad one should have been.
constexpr Message kName = {"NAME", "NOM"};
constexpr Message kSecondsName = {"S", "S"};
constexpr Message kCountName = {"N", "N"};
constexpr Message kFileName = {"FILE", "FICHIER"};
constexpr Message kFormName = {"rfc4180|spreadsheet", "rfc4180|tableur"};
constexpr Message kSecondsExpected = {
    "seconds up to 86400, such as 2, 0.5 or 0,5",
    "des secondes jusqu'à 86400, comme 0,5 ou 0.5"};
constexpr Message kFormExpected = {"rfc4180, spreadsheet or tableur",
                                   "rfc4180, spreadsheet ou tableur"};

// Pairs the check with the words for what was expected. It keeps the message's address, so the
// message has to be a constant at namespace scope.
constexpr cli::Value kSeconds = cli::checked(is_interval, &kSecondsExpected);
constexpr cli::Value kCsvForm = cli::checked(is_csv_form, &kFormExpected);

constexpr Message kOptionsHeading = {"Options:", "Options :"};

// The scan is left out because it goes through every port it finds and takes none from the
// options.
constexpr unsigned kPortModes =
    bit(Mode::diagnose) | bit(Mode::brief) | bit(Mode::watch);
constexpr unsigned kWatchOnly = bit(Mode::watch);

// Each row: the option, its value, the modes it goes with, the mode it
// chooses, then its help in English and in French.
// clang-format off
constexpr cli::Option kOptions[] = {
    {"--port", nullptr, kPort, cli::kText, &kName, kPortModes, kNoMode,
     {"the port: comN: (any case, colon optional) or a device path; "
      "default com1:, as the driver",
      "le port : comN: (majuscules ou minuscules, deux-points "
      "facultatif) ou un chemin de périphérique ; com1: par défaut, "
      "comme le pilote"},
     &kOptionsHeading},
    {"--scan", nullptr, kScan, cli::kFlag, nullptr, bit(Mode::scan), mode(Mode::scan),
     {"find the meter on every serial port",
      "chercher le multimètre sur chaque port série"}},
    {"--watch", nullptr, kWatch, cli::kFlag, nullptr, bit(Mode::watch), mode(Mode::watch),
     {"a reading every S seconds, until Ctrl-C or the count",
      "une lecture toutes les S secondes, jusqu'à Ctrl-C ou au compte"}},
    {"--interval", nullptr, kInterval, kSeconds, &kSecondsName, kWatchOnly, kNoMode,
     {"seconds between readings, with a point or a comma (default 1); "
      "no shorter than a reading takes (some 30 ms)",
      "secondes entre deux lectures, avec un point ou une virgule "
      "(1 par défaut) ; pas moins que la durée d'une lecture "
      "(30 ms environ)"}},
    {"--count", nullptr, kCount, cli::integer(1, kMaxCount), &kCountName, kWatchOnly, kNoMode,
     {"stop after N readings",
      "s'arrêter après N lectures"}},
    {"--csv", nullptr, kCsv, cli::kText, &kFileName, kWatchOnly, kNoMode,
     {"append a row of CSV to FILE for every reading",
      "ajouter à FICHIER une ligne CSV pour chaque lecture"}},
    {"--csv-format", nullptr, kCsvFormat, kCsvForm, &kFormName, kWatchOnly, kNoMode,
     {"rfc4180 for programs (the default), spreadsheet for the "
      "form a French spreadsheet opens on a double-click",
      "rfc4180 pour les programmes (par défaut), tableur pour la "
      "forme qu'un tableur français ouvre d'un double-clic"},
     nullptr, "--csv"},
    {"--plot", nullptr, kPlot, cli::kText, &kFileName, bit(Mode::plot), mode(Mode::plot),
     {"draw the readings of the log FILE (either form) as an SVG figure",
      "tracer les lectures du relevé FICHIER (l'une ou l'autre forme) en "
      "une figure SVG"}},
    {"--output", "-o", kOutput, cli::kText, &kFileName, bit(Mode::plot), kNoMode,
     {"write the figure to FILE (default: standard output)",
      "écrire la figure dans FICHIER (par défaut : la sortie standard)"}},
    {"--channels", nullptr, kChannels, cli::kFlag, nullptr, bit(Mode::channels), mode(Mode::channels),
     {"what each ea and ead channel answers",
      "ce que répond chaque canal ea et ead"}},
    {"--brief", nullptr, kBrief, cli::kFlag, nullptr, bit(Mode::brief), mode(Mode::brief),
     {"the diagnosis in one line",
      "le diagnostic en une ligne"}},
    {"--lang", nullptr, kLang, cli::kLanguage, &cli::kLanguageShown, cli::kAllModes, kNoMode,
     {"the language of the texts (default: the user's)",
      "la langue des textes (par défaut : celle de l'utilisateur)"}},
    cli::help_option(kHelp, mode(Mode::help)),
    cli::version_option(kVersion, mode(Mode::version)),
};
// clang-format on

constexpr Message kDefaultMode = {"diagnose one port", "diagnostiquer un port"};

// What the help says after the options.
constexpr Message kHelpNotes = {
    "On Linux, comN: (any case, colon optional) is the device named by "
    "the variable COMN, else /dev/ttyS{N-1}; any other name is a device "
    "path. On Windows it is the COM port of that name.\n"
    "--watch writes one line per reading and, with --csv, appends a row "
    "of CSV to FILE (header "
    "time,port,reply,range_code,range,value,unit,status) for every "
    "reading, failed ones included; Ctrl-C stops it. At the end, a "
    "summary of the readings goes to standard error.\n"
    "\n"
    "Exit status of a diagnosis: 0 a plausible reading, 1 the port did "
    "not open, 2 usage error, 3 no reply or fewer than 5 bytes, 4 a "
    "reply that is no plausible reading (the meter on HOLD included), a "
    "meter that sends unasked or a line that sends the request back, 6 a "
    "reply whose request the probe cannot tell. --scan: 0 when the meter "
    "answered on a "
    "port, 3 if not. --watch: 0, 3 when every reading failed. Every "
    "form: 5 when its output cannot be written (standard output, or the "
    "CSV file of --watch, or the figure of --plot). --plot: 0, 1 when "
    "the log cannot be read, 2 when --output is the log or holds a log.\n",
    "Sous Linux, comN: (majuscules ou minuscules, deux-points "
    "facultatif) est le périphérique que nomme la variable COMN, sinon "
    "/dev/ttyS{N-1} ; tout autre nom est un chemin de périphérique. Sous "
    "Windows, c'est le port COM de ce nom.\n"
    "--watch écrit une ligne par lecture et, avec --csv, ajoute à "
    "FICHIER une ligne CSV (en-tête "
    "time,port,reply,range_code,range,value,unit,status) pour chaque "
    "lecture, même échouée ; Ctrl-C l'arrête. À la fin, un bilan des "
    "lectures va sur la sortie d'erreur.\n"
    "\n"
    "Code de sortie d'un diagnostic : 0 une lecture plausible, 1 le port "
    "ne s'est pas ouvert, 2 erreur d'utilisation, 3 pas de réponse ou "
    "moins de 5 octets, 4 une réponse qui n'est pas une lecture "
    "plausible (multimètre en mode HOLD compris), un multimètre qui "
    "émet sans requête ou une ligne qui renvoie la requête, 6 une "
    "réponse sans que la sonde puisse dire à quelle requête elle répond. "
    "--scan : 0 si le multimètre a répondu sur un "
    "port, 3 sinon. --watch : 0, 3 si toutes les lectures ont échoué. "
    "Chaque forme : 5 si sa sortie ne peut être écrite (la sortie "
    "standard, ou le fichier CSV de --watch, ou la figure de --plot). "
    "--plot : 0, 1 si le relevé ne peut être lu, 2 si --output est le "
    "relevé ou contient un relevé.\n"};

}  // namespace

// The fourth value is the number of modes: version is the last enumerator, 7, so 8 in all. A mode
// added after version would fall outside this count.
const cli::Program kProgram = {
    "tes2730-probe",
    kOptions,
    sizeof kOptions / sizeof kOptions[0],
    mode(Mode::version) + 1,
    bit(Mode::help) | bit(Mode::version),
    &kDefaultMode,
    true,
};

// The notes are stored as long paragraphs and get their line breaks here.
std::string help(Language language) {
  return cli::synopsis(kProgram, language) + "\n" +
         cli::option_list(kProgram, language) + "\n" +
         text::wrap(text(language, kHelpNotes), cli::kHelpWidth);
}

// Works in whole numbers, so no rounding or locale comes in. "2.25" gives 2, then 2000, then adds
// 2 * 100 and 5 * 10 for 2250.
std::optional<uint32_t> parse_interval_ms(std::string_view text) {
  uint64_t ms = 0;
  size_t i = 0;
  size_t whole_digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // The limit of 86400 has five digits, so six lose no valid value and keep ms far from
    // overflow. Leading zeros count too: "0000001" is refused.
    if (++whole_digits > 6) return std::nullopt;
    ms = ms * 10 + static_cast<uint64_t>(text[i] - '0');
  }
  // Refuses empty text, a sign, and a fraction without its zero, such as ".5".
  if (whole_digits == 0) return std::nullopt;
  ms *= 1000;
  // A comma too, as French users write 0,5; it can mean nothing else.
  if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
    ++i;
    // What the next decimal is worth in milliseconds: 100, then 10, then 1.
    uint64_t scale = 100;
    size_t fraction_digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      // After three decimals scale is 0, so a fourth would be lost unnoticed; it is refused
      // instead, even in "1.0000".
      if (++fraction_digits > 3) return std::nullopt;
      ms += scale * static_cast<uint64_t>(text[i] - '0');
      scale /= 10;
    }
    // A separator needs a digit after it: "1." is refused.
    if (fraction_digits == 0) return std::nullopt;
  }
  // Anything left over, as in "1s" or "1.2.3", refuses the whole text. Zero passes: "0" gives 0.
  if (i != text.size() || ms > kMaxIntervalMs) return std::nullopt;
  return static_cast<uint32_t>(ms);
}

std::variant<Options, cli::Error> parse_options(
    const std::vector<std::string>& args) {
  const auto parsed = cli::parse(kProgram, args);
  if (const auto* error = std::get_if<cli::Error>(&parsed)) return *error;
  // Refers into parsed, which therefore has to outlive the loop below.
  const cli::Parsed& line = std::get<cli::Parsed>(parsed);
  Options options;
  options.mode = static_cast<Mode>(line.mode);
  // Options not given keep the defaults set in the struct. Values are assigned in list order, so a
  // later entry for the same option would replace an earlier one.
  for (const cli::Given& given : line.given) {
    switch (given.option->id) {
      case kPort: options.port = given.value; break;
      case kInterval:
        // Dereferenced without a test: kSeconds ran this same function on the text. Loosening the
        // check in the table would make this undefined behaviour.
        options.interval_ms = *parse_interval_ms(given.value);
        break;
      // The number comes from cli::integer, with bounds of 1 and kMaxCount, so no conversion is
      // needed here.
      case kCount: options.count = given.number; break;
      case kCsv: options.csv_path = given.value; break;
      case kCsvFormat:
        // Relies on kCsvForm in the same way as the interval relies on kSeconds.
        options.csv_form = *readings::csv_form_named(given.value);
        break;
      case kPlot: options.plot_path = given.value; break;
      case kOutput: options.output_path = given.value; break;
      // The modes, read above, and --lang, which the program reads before
      // the parse so that the parse's errors are in its language.
      default: break;
    }
  }
  return options;
}

}  // namespace probe
