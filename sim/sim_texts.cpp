#include "sim/sim_texts.h"

#include <cstdio>

#include "meter/range_table.h"
#include "meter/range_words.h"
#include "text/message.h"

namespace sim {
namespace {

using text::fill;
using text::Language;
using text::Message;
using text::text;

constexpr Message kUsage = {
    "Usage: tes2730-sim [options]\n"
    "\n"
    "A virtual TES 2730 multimeter on a pseudo-terminal. It prints the\n"
    "terminal's path on the first line of its output, then answers every\n"
    "request byte 0x20 with a 5-byte reply, until it is stopped. Each byte it\n"
    "receives is reported on a line of its own: \"request 20\", or \"byte "
    "XX\"\n"
    "for any other byte; \"sent N\" follows each reply that went out whole.\n"
    "\n"
    "The reply:\n"
    "  --range CODE      range code, decimal or 0x.. (default 1: 2 V DC);\n"
    "                    the codes are listed below\n"
    "  --display VALUE   display as the meter shows it, sign, count 0 to 1999\n"
    "                    and decimal point, e.g. -1.234 (default 0); a list\n"
    "                    such as 1.234,0.567 answers the requests in turn\n"
    "  --reply HEX       the reply's bytes instead, e.g. \"00 01 13 CB 00\"\n"
    "  --extra HEX       bytes sent after each reply\n"
    "  --cut N           send only the first N bytes of the reply\n"
    "\n"
    "Timing and faults:\n"
    "  --delay MS        wait MS milliseconds before replying\n"
    "  --gap MS          wait MS milliseconds between reply bytes\n"
    "  --silent          receive requests but never answer\n"
    "  --flood           from the first request on, send the reply over and\n"
    "                    over without stop\n"
    "  --hangup-after N  close the line after sending N reply bytes, then "
    "exit;\n"
    "                    the hang-up may take unread bytes with it\n"
    "  --faulty N        the faults above hit only the first N requests; the\n"
    "                    later ones get the whole reply at once\n"
    "\n"
    "Other:\n"
    "  --link PATH       also make a symlink to the terminal at PATH; an\n"
    "                    earlier symlink there is replaced, anything else\n"
    "                    is refused; removed at exit if it is still ours\n"
    "  --lang fr|en      the language of these texts (default: the locale's)\n"
    "  --help            show this text\n"
    "  --version         show the version\n"
    "\n"
    "Example, for the Linux driver:\n"
    "  tes2730-sim --link /tmp/meter --range 0x42 --display 25.0 >/dev/null &\n"
    "  until [ -e /tmp/meter ]; do sleep 0.1; done\n"
    "  COM1=/tmp/meter tes2730 ead 2\n"
    "\n"
    "Range codes:\n",
    "Usage : tes2730-sim [options]\n"
    "\n"
    "Un multimètre TES 2730 virtuel sur un pseudo-terminal. Il écrit le\n"
    "chemin du terminal sur la première ligne de sa sortie, puis répond à\n"
    "chaque octet de requête 0x20 par une réponse de 5 octets, jusqu'à ce\n"
    "qu'on l'arrête. Chaque octet reçu est signalé sur une ligne à part :\n"
    "« request 20 », ou « byte XX » pour tout autre octet ; « sent N » suit\n"
    "chaque réponse partie en entier.\n"
    "\n"
    "La réponse :\n"
    "  --range CODE      code de calibre, décimal ou 0x.. (défaut 1 : 2 V\n"
    "                    continu) ; les codes sont listés plus bas\n"
    "  --display VALEUR  affichage tel que le montre le multimètre : signe,\n"
    "                    compte de 0 à 1999 et point décimal, par ex. -1.234\n"
    "                    (défaut 0) ; une liste comme 1.234,0.567 répond aux\n"
    "                    requêtes tour à tour\n"
    "  --reply HEX       les octets de la réponse, par ex. \"00 01 13 CB 00\"\n"
    "  --extra HEX       octets envoyés après chaque réponse\n"
    "  --cut N           n'envoyer que les N premiers octets de la réponse\n"
    "\n"
    "Délais et pannes :\n"
    "  --delay MS        attendre MS millisecondes avant de répondre\n"
    "  --gap MS          attendre MS millisecondes entre les octets\n"
    "  --silent          recevoir les requêtes sans jamais répondre\n"
    "  --flood           dès la première requête, envoyer la réponse encore "
    "et\n"
    "                    encore, sans fin\n"
    "  --hangup-after N  couper la ligne après N octets envoyés, puis quitter "
    ";\n"
    "                    la coupure peut emporter les octets non lus\n"
    "  --faulty N        les pannes ci-dessus ne touchent que les N premières\n"
    "                    requêtes ; les suivantes ont la réponse entière\n"
    "\n"
    "Autres :\n"
    "  --link CHEMIN     créer aussi un lien symbolique vers le terminal en\n"
    "                    CHEMIN ; un lien déjà là est remplacé, tout autre\n"
    "                    fichier est refusé ; supprimé à la sortie s'il est\n"
    "                    toujours le nôtre\n"
    "  --lang fr|en      la langue de ces textes (défaut : celle de la "
    "locale)\n"
    "  --help            afficher ce texte\n"
    "  --version         afficher la version\n"
    "\n"
    "Essai avec le pilote Linux :\n"
    "  tes2730-sim --link /tmp/meter --range 0x42 --display 25.0 >/dev/null &\n"
    "  until [ -e /tmp/meter ]; do sleep 0.1; done\n"
    "  COM1=/tmp/meter tes2730 ead 2\n"
    "\n"
    "Codes de calibre :\n",
};

struct ProblemText {
  Problem problem;
  Message message;  // {1}: first, {2}: second
};

constexpr ProblemText kProblems[] = {
    {Problem::needs_path, {"{1} needs a path", "{1} attend un chemin"}},
    {Problem::needs_hex_bytes,
     {"{1} needs hex bytes", "{1} attend des octets en hexadécimal"}},
    {Problem::needs_range_code,
     {"{1} needs 0 to 255", "{1} attend un nombre de 0 à 255"}},
    {Problem::needs_display,
     {"{1} needs a value like -1.234", "{1} attend une valeur comme -1.234"}},
    {Problem::needs_milliseconds,
     {"{1} needs milliseconds", "{1} attend des millisecondes"}},
    {Problem::needs_byte_count,
     {"{1} needs a byte count", "{1} attend un nombre d'octets"}},
    {Problem::needs_request_count,
     {"{1} needs a request count", "{1} attend un nombre de requêtes"}},
    {Problem::needs_language, {"{1} needs fr or en", "{1} attend fr ou en"}},
    {Problem::unknown_option, {"unknown option {1}", "option inconnue {1}"}},
    {Problem::contradiction, {"{1} contradicts {2}", "{1} contredit {2}"}},
    {Problem::cut_too_long,
     {"--cut {1} is longer than the {2}-byte reply",
      "--cut {1} dépasse la réponse de {2} octets"}},
};

constexpr Message kSeeHelp = {" (see tes2730-sim --help)",
                              " (voir tes2730-sim --help)"};

constexpr Message kLinkRefused = {
    "--link {1} exists and is not a symbolic link",
    "--link {1} existe et n'est pas un lien symbolique"};

}  // namespace

std::string usage(Language language) {
  std::string help = text(language, kUsage);
  for (const meter::RangeRow& row : meter::kRangeTable) {
    const meter::RangeCode code = row.code;
    char number[32];
    std::snprintf(number, sizeof number, "  0x%02X %4u  ", code,
                  static_cast<unsigned>(code));
    help += number;
    help += meter::range_in_words(code, language);
    help += '\n';
  }
  return help;
}

std::string error_text(const OptionError& error, Language language) {
  std::string line;
  for (const ProblemText& entry : kProblems) {
    if (entry.problem == error.problem) {
      line = fill(text(language, entry.message), {error.first, error.second});
    }
  }
  return line + text(language, kSeeHelp);
}

std::string link_refused_text(const std::string& path, Language language) {
  return fill(text(language, kLinkRefused), {path});
}

}  // namespace sim
