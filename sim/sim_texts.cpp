/*
 * Builds what the virtual meter tells a person, in the language the caller passes. Each fixed text
 * is an English and French pair, from which text() takes one. The help joins such prose to parts
 * drawn from kProgram and the meter's range table, so a new option or range code shows up without
 * a change here. The two link texts go into an error line, after the --link path that main's
 * make_link() puts before them.
 */
#include "sim/sim_texts.h"

#include <cstdio>

#include "cli/usage.h"
#include "meter/range_table.h"
#include "meter/range_words.h"
#include "sim/sim_options.h"
#include "text/message.h"
#include "text/wrap.h"

namespace sim {
namespace {

using text::fill;
using text::Language;
using text::Message;
using text::text;

// One paragraph without inner line breaks, since usage() wraps it. The quoted record words must
// match what the program writes, so they are the same in both languages. The pace follows from 10
// bits a byte: 10 / 9600 s is about 1.04 ms.
constexpr Message kAbout = {
    "A virtual TES 2730 multimeter on a pseudo-terminal. It prints the "
    "terminal's path on the first line of its output, then answers every "
    "request byte 0x20 with a 5-byte reply, until it is stopped. Its bytes "
    "keep the pace of the meter's line, 9600 baud, about 1.04 ms a byte. The "
    "lines that follow are its record, one for each event, each ending "
    "in \"at T ms\", the time on the system's monotonic clock: \"open\" and "
    "\"close\" when another program opens or closes the terminal; "
    "\"request 20\", or \"byte XX\" for any other byte received; \"reply "
    "XX\" for each reply byte sent; \"echo XX\" for a byte sent back; \"extra "
    "XX ...\", \"on-open XX "
    "...\"; \"flood N\", the bytes of a flood since its last line; "
    "\"sent N\" after each reply that went out whole; \"dropped N\", the last "
    "bytes of a replayed row's reply, not sent as the next open came first; "
    "\"hangup\" when it closes the line; \"mark TEXT\" for a line TEXT on its "
    "standard input, "
    "after all that came before it.\n",
    "Un multimètre TES 2730 virtuel sur un pseudo-terminal. Il écrit le "
    "chemin du terminal sur la première ligne de sa sortie, puis répond "
    "à chaque octet de requête 0x20 par une réponse de 5 octets, jusqu'à "
    "ce qu'on l'arrête. Ses octets gardent l'allure de la ligne du "
    "multimètre, 9600 bauds, environ 1,04 ms par octet. Les lignes suivantes "
    "sont son journal, une par "
    "événement, chacune finie par « at T ms », l'heure sur l'horloge "
    "monotone du système : « open » et « close » quand un autre programme "
    "ouvre ou ferme le terminal ; « request 20 », ou « byte XX » pour "
    "tout autre octet reçu ; « reply XX » pour chaque octet de réponse "
    "envoyé ; « echo XX » pour un octet renvoyé ; « extra XX ... », « on-open "
    "XX ... » ; « flood N », les "
    "octets d'un flot depuis sa dernière ligne ; « sent N » après chaque "
    "réponse partie en entier ; « dropped N », les derniers octets de la "
    "réponse d'une ligne rejouée, non envoyés car l'ouverture suivante est "
    "venue avant ; « hangup » quand il coupe la ligne ; "
    "« mark TEXTE » pour une ligne TEXTE sur son entrée standard, après "
    "tout ce qui est venu avant elle.\n"};

// Kept out of the wrapping, as its shell lines must stay whole to be pasted. The loop waits for
// the link because the meter starts in the background. The last line heads the table that usage()
// appends, so nothing may come after it.
constexpr Message kExample = {
    "Example, for the Linux driver:\n"
    "  tes2730-sim --link /tmp/meter-25 --range 0x42 --display 25.0 >/dev/null "
    "&\n"
    "  until [ -e /tmp/meter-25 ]; do sleep 0.1; done\n"
    "  COM1=/tmp/meter-25 tes2730 ead 2\n"
    "  kill $!\n"
    "\n"
    "Range codes:\n",
    "Essai avec le pilote Linux :\n"
    "  tes2730-sim --link /tmp/meter-25 --range 0x42 --display 25,0 >/dev/null "
    "&\n"
    "  until [ -e /tmp/meter-25 ]; do sleep 0.1; done\n"
    "  COM1=/tmp/meter-25 tes2730 ead 2\n"
    "  kill $!\n"
    "\n"
    "Codes de calibre :\n"};

constexpr Message kLinkRefused = {"exists and is not a symbolic link",
                                  "existe et n'est pas un lien symbolique"};

// Both languages need the {1}, which takes the error's name.
constexpr Message kLinkNotReplaced = {
    "the symlink there cannot be replaced ({1}): it belongs to another user, "
    "or its folder is not yours to change; choose another path",
    "le lien déjà là ne peut pas être remplacé ({1}) : il appartient à un "
    "autre utilisateur, ou son dossier ne vous est pas ouvert en écriture ; "
    "choisissez un autre chemin"};

}  // namespace

std::string usage(Language language) {
  std::string help = cli::synopsis(kProgram, language) + "\n" +
                     text::wrap(text(language, kAbout), cli::kHelpWidth) +
                     "\n" + cli::option_list(kProgram, language) + "\n" +
                     text(language, kExample);
  for (const meter::RangeRow& row : meter::kRangeTable) {
    const meter::RangeCode code = row.code;
    char number[32];
    // Code 0x42 gives "  0x42   66  ": the decimal is padded to four places so that the meanings
    // line up.
    std::snprintf(number, sizeof number, "  0x%02X %4u  ", code,
                  static_cast<unsigned>(code));
    help += number;
    help += meter::range_in_words(code, language);
    help += '\n';
  }
  return help;
}

std::string link_refused_text(Language language) {
  return text(language, kLinkRefused);
}

// The name is that of unlink's errno, such as EPERM in a sticky folder. ENOENT does not get here,
// as terminal::make_link() then goes on to make the link.
std::string link_not_replaced_text(Language language,
                                   std::string_view error_name) {
  return fill(text(language, kLinkNotReplaced), {error_name});
}

}  // namespace sim
