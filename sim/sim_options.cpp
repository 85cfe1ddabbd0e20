/*
 * Describes the virtual meter's command line as a table, and turns its arguments into the Options
 * the meter runs with. The table gives each option's value check and its help in two languages;
 * parse_options has cli::parse apply it, then collects the values, refuses combinations that
 * contradict each other and builds the replies. answer_for later picks, request by request, one of
 * those replies and decides whether the faults apply to it. It relies on parse_options having left
 * at least one reply.
 */
#include "sim/sim_options.h"

#include <optional>
#include <string_view>

#include "meter/reply_encoder.h"
#include "sim/reply_text.h"
#include "text/language.h"

namespace sim {
namespace {

using cli::kNoMode;
using text::Message;

// Each id ties a row of kOptions to its case in parse_options. A new option needs all three: the
// id, the row and the case; without the case it falls to the default there and is silently
// ignored.
enum Id {
  kRange,
  kDisplay,
  kReply,
  kExtra,
  kCut,
  kDelay,
  kGap,
  kSilent,
  kFlood,
  kHangupAfter,
  kFaulty,
  kOnOpen,
  kOnOpenDelay,
  kReplay,
  kNoPace,
  kEcho,
  kLink,
  kLang,
  kHelp,
  kVersion
};

// The cli layer takes modes as plain integers and sets of modes as bit masks; these two convert
// the enum to each.
constexpr int mode(Mode m) { return static_cast<int>(m); }
constexpr unsigned bit(Mode m) { return cli::mode_bit(mode(m)); }
constexpr unsigned kServe = bit(Mode::serve);

// Keeps only whether the text parses. parse_options parses the same text again and dereferences
// the result untested, so this check and that call must go on using the same parser.
bool is_display(std::string_view text) {
  return parse_display(text).has_value();
}
bool is_hex(std::string_view text) { return parse_hex_bytes(text).has_value(); }

// What the help calls each value, and what a bad one should have been.
constexpr Message kCodeName = {"CODE", "CODE"};
constexpr Message kValueName = {"VALUE", "VALEUR"};
constexpr Message kHexName = {"HEX", "HEX"};
constexpr Message kCountName = {"N", "N"};
constexpr Message kMsName = {"MS", "MS"};
constexpr Message kPathName = {"PATH", "CHEMIN"};
constexpr Message kFileName = {"FILE", "FICHIER"};
// Each Message holds the English text, then the French. Both examples show a point and a comma on
// purpose, as either is accepted in either language.
constexpr Message kDisplayExpected = {
    "a sign, a count from 0 to 1999 and a point or a comma, such as -1.234 "
    "or 12,5",
    "un signe, un compte de 0 à 1999 et une virgule ou un point, comme "
    "-1,234 ou 12.5"};
constexpr Message kHexExpected = {
    "bytes in hexadecimal, such as \"00 01 13 CB 00\"",
    "des octets en hexadécimal, comme \"00 01 13 CB 00\""};

constexpr cli::Value kDisplayValue =
    cli::checked(is_display, &kDisplayExpected);
constexpr cli::Value kHexValue = cli::checked(is_hex, &kHexExpected);
// Up to ten minutes, for --delay, --gap and --on-open-delay alike.
constexpr cli::Value kMilliseconds = cli::integer(0, 600000);
// Shared by --cut and --hangup-after. For --cut it is only a first bound: the reply's own length,
// known once all options are read, sets the tighter one in parse_options.
constexpr cli::Value kByteCount = cli::integer(0, 1000);

// A heading is named only by the row that opens its group in kOptions, so moving that row means
// moving the heading with it.
constexpr Message kReplyHeading = {"The reply:", "La réponse :"};
constexpr Message kFaultsHeading = {"Timing and faults:", "Délais et pannes :"};
constexpr Message kLineHeading = {"The line:", "La ligne :"};
constexpr Message kOtherHeading = {"Other:", "Autres :"};

// Each row: the option, its value, the modes it goes with, the mode it
// chooses, then its help in English and in French.
// clang-format off
constexpr cli::Option kOptions[] = {
    {"--range", nullptr, kRange, cli::integer(0, 255), &kCodeName, kServe, kNoMode,
     {"range code, decimal or 0x.. (default 1: 2 V DC); "
      "the codes are listed below",
      "code de calibre, décimal ou 0x.. (défaut 1 : 2 V "
      "continu) ; les codes sont listés plus bas"},
     &kReplyHeading},
    {"--display", nullptr, kDisplay, kDisplayValue, &kValueName, kServe, kNoMode,
     {"display as the meter shows it: sign, count 0 to 1999 "
      "and a point or a comma, e.g. -1.234 (default 0); "
      "repeated, the displays answer the requests in turn",
      "affichage tel que le montre le multimètre : signe, "
      "compte de 0 à 1999 et virgule ou point, par ex. "
      "-1,234 (défaut 0) ; répétée, les affichages "
      "répondent aux requêtes tour à tour"}},
    {"--reply", nullptr, kReply, kHexValue, &kHexName, kServe, kNoMode,
     {"the reply's bytes instead, e.g. \"00 01 13 CB 00\"",
      "les octets de la réponse, par ex. \"00 01 13 CB 00\""}},
    {"--extra", nullptr, kExtra, kHexValue, &kHexName, kServe, kNoMode,
     {"bytes sent after each reply",
      "octets envoyés après chaque réponse"}},
    {"--cut", nullptr, kCut, kByteCount, &kCountName, kServe, kNoMode,
     {"send only the first N bytes of the reply",
      "n'envoyer que les N premiers octets de la réponse"}},
    {"--delay", nullptr, kDelay, kMilliseconds, &kMsName, kServe, kNoMode,
     {"wait MS milliseconds before replying; a request that comes "
      "meanwhile is answered in turn, MS after the reply before it",
      "attendre MS millisecondes avant de répondre ; une requête venue "
      "entre-temps est servie à son tour, MS après la réponse précédente"},
     &kFaultsHeading},
    {"--gap", nullptr, kGap, kMilliseconds, &kMsName, kServe, kNoMode,
     {"wait MS milliseconds between reply bytes, and between the "
      "--on-open bytes",
      "attendre MS millisecondes entre les octets de la réponse, et "
      "entre ceux de --on-open"}},
    {"--silent", nullptr, kSilent, cli::kFlag, nullptr, kServe, kNoMode,
     {"receive requests but never answer",
      "recevoir les requêtes sans jamais répondre"}},
    {"--flood", nullptr, kFlood, cli::kFlag, nullptr, kServe, kNoMode,
     {"from the first request on, send the reply over and "
      "over without stop",
      "dès la première requête, envoyer la réponse encore "
      "et encore, sans fin"}},
    {"--hangup-after", nullptr, kHangupAfter, kByteCount, &kCountName, kServe, kNoMode,
     {"close the line, then exit, once N bytes are sent in "
      "all (replies, extras, floods), when one more is due; "
      "it exits once the other side has closed the port too "
      "(10 s at most)",
      "couper la ligne, puis quitter, une fois N octets "
      "envoyés en tout (réponses, octets en plus, flots), "
      "quand le suivant est dû ; il quitte quand l'autre "
      "côté a fermé le port lui aussi (10 s au plus)"}},
    {"--faulty", nullptr, kFaulty, cli::integer(0, 1000000), &kCountName, kServe, kNoMode,
     {"the faults above hit only the first N requests; the "
      "later ones get the whole reply at once",
      "les pannes ci-dessus ne touchent que les N premières "
      "requêtes ; les suivantes ont la réponse entière"}},
    {"--on-open", nullptr, kOnOpen, kHexValue, &kHexName, kServe, kNoMode,
     {"send these bytes once, unasked, when the terminal "
      "is next opened (a late reply that meets the next "
      "program's open)",
      "envoyer ces octets une fois, sans requête, à la "
      "prochaine ouverture du terminal (une réponse "
      "tardive qui rencontre l'ouverture suivante)"}},
    {"--on-open-delay", nullptr, kOnOpenDelay, kMilliseconds, &kMsName, kServe, kNoMode,
     {"send the --on-open bytes once the terminal has been "
      "open MS milliseconds (default 0); an open that "
      "closes sooner does not count",
      "envoyer les octets de --on-open quand le terminal "
      "est ouvert depuis MS millisecondes (défaut 0) ; "
      "une ouverture refermée plus tôt ne compte pas"}},
    {"--replay", nullptr, kReplay, cli::kText, &kFileName, kServe, kNoMode,
     {"answer each open of the terminal with the next row of a "
      "reading log (tes2730-probe --watch --csv): its reply, "
      "and for a failed row the fault of its status",
      "répondre à chaque ouverture du terminal par la ligne "
      "suivante d'un relevé de lectures (tes2730-probe --watch "
      "--csv) : sa réponse, et pour une ligne échouée la panne "
      "de son état"}},
    {"--no-pace", nullptr, kNoPace, cli::kFlag, nullptr, kServe, kNoMode,
     {"send each byte as soon as it is due, as fast as the terminal takes "
      "it; by default the bytes keep the pace of the meter's line, 9600 "
      "baud, about 1.04 ms a byte",
      "envoyer chaque octet dès qu'il est dû, aussi vite que le terminal le "
      "prend ; par défaut les octets gardent l'allure de la ligne du "
      "multimètre, 9600 bauds, environ 1,04 ms par octet"},
     &kLineHeading},
    {"--echo", nullptr, kEcho, cli::kFlag, nullptr, kServe, kNoMode,
     {"the line sends back each byte it receives, at once, before any "
      "reply (a loopback plug, a half-duplex adapter that hears itself)",
      "la ligne renvoie chaque octet reçu, aussitôt, avant toute réponse "
      "(une fiche de bouclage, un adaptateur semi-duplex qui s'entend "
      "lui-même)"}},
    {"--link", nullptr, kLink, cli::kText, &kPathName, kServe, kNoMode,
     {"also make a symlink to the terminal at PATH; an "
      "earlier symlink there is replaced, anything else "
      "is refused; removed at exit if it is still ours; "
      "another user's link: choose another path",
      "créer aussi un lien symbolique vers le terminal en "
      "CHEMIN ; un lien déjà là est remplacé, tout autre "
      "fichier est refusé ; supprimé à la sortie s'il est "
      "toujours le nôtre ; lien d'un autre utilisateur : "
      "choisissez un autre chemin"},
     &kOtherHeading},
    {"--lang", nullptr, kLang, cli::kLanguage, &cli::kLanguageShown, cli::kAllModes, kNoMode,
     {"the language of these texts (default: the locale's)",
      "la langue de ces textes (défaut : celle de la locale)"}},
    cli::help_option(kHelp, mode(Mode::help)),
    cli::version_option(kVersion, mode(Mode::version)),
};
// clang-format on

constexpr Message kCutLimit = {"at most {1}, the length of the reply",
                               "au plus {1}, la longueur de la réponse"};

}  // namespace

// The row count comes from the array itself, so a new option needs no change here. The mode count
// is one past Mode::version, so a mode numbered after it would be left out. The name also opens
// the error lines that the replay report writes.
const cli::Program kProgram = {
    "tes2730-sim",
    kOptions,
    sizeof kOptions / sizeof kOptions[0],
    mode(Mode::version) + 1,
    bit(Mode::help) | bit(Mode::version),
    nullptr,
    false,
};

// Works in three steps: the parser's own errors first, then the values gathered in one pass, then
// the checks that need several options at once. The first problem found is returned alone, so the
// caller gets either complete Options or one error.
std::variant<Options, cli::Error> parse_options(
    const std::vector<std::string>& args) {
  const auto parsed = cli::parse(kProgram, args);
  if (const auto* error = std::get_if<cli::Error>(&parsed)) return *error;
  const cli::Parsed& line = std::get<cli::Parsed>(parsed);
  Options options;
  options.mode = static_cast<Mode>(line.mode);
  // Range and displays are held back until the loop ends, because a reply needs both and they may
  // come in either order: "--display 5 --range 2" must encode 5 with range code 2.
  int range = 1;
  std::vector<meter::Display> displays;
  // The last of the two given wins, so the conflict below names an option the user really typed:
  // after "--range 2 --display 5" it is --display.
  const char* reply_shape = nullptr;  // --range or --display, once given
  std::optional<std::string> reply;
  for (const cli::Given& given : line.given) {
    // Taken for each option but used only by the numeric ones. The largest bound in the table is
    // 1000000, so the narrowing to int loses nothing.
    const int number = static_cast<int>(given.number);
    switch (given.option->id) {
      case kRange: range = number; break;
      // Adds to a list where the other cases set a single value: the order of the displays is the
      // order in which requests are answered.
      case kDisplay: displays.push_back(*parse_display(given.value)); break;
      case kReply: reply = *parse_hex_bytes(given.value); break;
      case kExtra: options.faults.extra = *parse_hex_bytes(given.value); break;
      // Zero is a real value here, a reply cut to nothing; a negative cut means the option was not
      // given.
      case kCut: options.faults.cut = number; break;
      case kDelay: options.faults.delay_ms = number; break;
      case kGap: options.faults.gap_ms = number; break;
      case kSilent: options.faults.silent = true; break;
      case kFlood: options.faults.flood = true; break;
      case kHangupAfter: options.faults.hangup_after = number; break;
      // Zero is meaningful too: no request is faulty then, while a negative value leaves the
      // faults on for every request.
      case kFaulty: options.faulty = number; break;
      case kOnOpen: options.on_open = *parse_hex_bytes(given.value); break;
      case kOnOpenDelay: options.on_open_delay_ms = number; break;
      case kLink: options.link = given.value; break;
      case kReplay: options.replay_path = given.value; break;
      case kNoPace: options.paced = false; break;
      case kEcho: options.echo = true; break;
      default: break;  // the language and the modes, read elsewhere
    }
    if (given.option->id == kRange || given.option->id == kDisplay) {
      reply_shape = given.option->name;
    }
  }
  // Raw bytes already contain a range code and a display, so either option beside them would have
  // no effect.
  if (reply && reply_shape) {
    return cli::error(cli::Problem::conflict, "--reply", reply_shape);
  }
  // Silence can't go with anything that sends bytes as an answer: neither a flood nor, below, the
  // extra bytes after a reply.
  if (options.faults.silent && options.faults.flood) {
    return cli::error(cli::Problem::conflict, "--silent", "--flood");
  }
  if (options.faults.silent && !options.faults.extra.empty()) {
    return cli::error(cli::Problem::conflict, "--silent", "--extra");
  }
  // With no --display, one default display is encoded. This also keeps the replies from being
  // empty, which front() below and the modulo in answer_for both need.
  if (displays.empty()) displays.emplace_back();
  if (reply) {
    options.replies.push_back(*reply);
  } else {
    // One reply per display, all with the same range code. The cast is lossless because the
    // option's value is bounded to 0 to 255.
    for (const meter::Display& display : displays)
      options.replies.push_back(
          meter::encode_reply(static_cast<uint8_t>(range), display));
  }
  // The first reply can stand for all: there is either a single raw one, or encoded ones of the
  // same length.
  const size_t reply_bytes = options.replies.front().size();
  // The sign is tested before the cast, as an absent cut would otherwise become a huge size and be
  // refused. A cut equal to the length passes and removes nothing; with --reply "00 01", a cut of
  // 2 is accepted and 3 is not.
  if (options.faults.cut >= 0 &&
      static_cast<size_t>(options.faults.cut) > reply_bytes) {
    cli::Error error = cli::error(cli::Problem::bad_value, "--cut",
                                  std::to_string(options.faults.cut));
    // Gives the limit that applies to this reply, its length filling {1}, as the option's general
    // range of 0 to 1000 would mislead.
    error.expected = &kCutLimit;
    error.expected_fill = std::to_string(reply_bytes);
    return error;
  }
  return options;
}

// Requests count from 0 and must not be negative. With three displays, request 4 takes turn 4 % 3
// = 1, the second display. The turn advances on faulty requests as well, so faults don't shift
// which display a later request gets.
Answer answer_for(const Options& options, long request) {
  const size_t turn = static_cast<size_t>(request) % options.replies.size();
  // Starts without faults, so a request past the faulty ones gets its whole reply with no delay,
  // gap or extra bytes.
  Answer answer{options.replies[turn], {}};
  // Strictly less, as the count starts at 0: --faulty 2 hits requests 0 and 1, and request 2 is
  // the first one spared.
  if (options.faulty < 0 || request < options.faulty) {
    answer.faults = options.faults;
    if (answer.faults.cut >= 0 &&
        static_cast<size_t>(answer.faults.cut) < answer.reply.size()) {
      // The cut is applied to the bytes here, so the answer already carries the shortened reply.
      // The length test above matters because resize would pad a shorter reply with zero bytes.
      answer.reply.resize(static_cast<size_t>(answer.faults.cut));
    }
  }
  return answer;
}

}  // namespace sim
