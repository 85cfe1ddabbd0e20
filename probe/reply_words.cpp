/*
 * Puts an examined exchange into French or English. The cause has been decided before these
 * functions run: they switch on it and fill message templates with the times, counts and bytes of
 * the exchange. cause_reasons gives the detailed lines and cause_advice the remedy, while
 * reading_words condenses the same cause into one line through cause_words. Small helpers shared
 * by the long and short forms keep their figures the same. Nothing here touches the port or keeps
 * state, so the calls need no order.
 */
#include "probe/reply_words.h"

#include "meter/protocol.h"
#include "meter/range_table.h"
#include "meter/range_words.h"
#include "meter/reply_timing.h"
#include "probe/port_words.h"
#include "probe/texts.h"
#include "text/visible.h"

namespace probe {
namespace {

using meter::line_ended;
using meter::TimedReply;

// The reasons, one line each in the diagnosis.
constexpr Message kPlausible = {
    "a plausible reading: 5 bytes, a known range code, digits 0 to 9",
    "une lecture plausible : 5 octets, un code de calibre connu, des "
    "chiffres de 0 à 9"};
// Ends in a colon because cause_reasons may add the unknown code and the bad digit as lines of
// their own after it.
constexpr Message kNotPlausible = {
    "not a plausible reading from this meter:",
    "pas une lecture plausible de ce multimètre :"};
constexpr Message kNoReply = {
    "no reply: the meter is switched off, its serial output is off, or it "
    "is not on this port",
    "pas de réponse : le multimètre est éteint, sa sortie série est coupée, "
    "ou il n'est pas sur ce port"};
// A tail, not a sentence: it starts with a comma because unseen_reader's result is appended
// straight to a message about a missing or cut reply.
constexpr Message kOrAnotherReader = {
    ", or another program is reading this "
    "port",
    ", ou un autre programme lit ce port"};
// {1} takes a whole phrase from bytes_of_five, such as "3 of 5 bytes", and not a bare number.
constexpr Message kCut = {"the reply was cut short: {1}",
                          "la réponse est tronquée : {1}"};
constexpr Message kLineEnded = {
    "the line ended after {1} ms, before the deadline: the adapter was "
    "unplugged or the port failed",
    "la ligne s'est interrompue après {1} ms, avant la fin du délai : "
    "l'adaptateur a été débranché ou le port est tombé en panne"};
constexpr Message kTooSlow = {
    "the meter answers too slowly: its last byte came at {1} ms, and the "
    "driver takes only what comes within 1000 ms",
    "le multimètre répond trop lentement : son dernier octet est arrivé à "
    "{1} ms, et le pilote ne prend que ce qui arrive dans les 1000 ms"};
constexpr Message kSlowReadings = {
    "such a meter gives wrong readings, not only 777: the driver decodes a "
    "reply of 3 or 4 bytes as it stands",
    "un tel multimètre donne des lectures fausses, pas seulement 777 : le "
    "pilote décode telle quelle une réponse de 3 ou 4 octets"};
constexpr Message kLate = {
    "the meter answers after {1} ms, later than the driver's 1000 ms: every "
    "reading will be 777 or another reading's reply",
    "le multimètre répond après {1} ms, plus tard que les 1000 ms du "
    "pilote : chaque lecture sera 777 ou la réponse d'une autre lecture"};
constexpr Message kFlood = {
    "the meter sends continuously ({1} bytes in {2} ms without a request): "
    "readings may be taken out of frame",
    "le multimètre émet sans arrêt ({1} octets en {2} ms sans requête) : "
    "les lectures peuvent être prises hors trame"};
constexpr Message kBeforeRequest = {
    "bytes came before the request ({1} in {2} ms): an earlier request's "
    "late reply, or a meter that sends on its own",
    "des octets sont arrivés avant la requête ({1} en {2} ms) : la réponse "
    "tardive d'une requête précédente, ou un multimètre qui envoie de "
    "lui-même"};
// Joins the parts of a one-line text. It is a message of its own because French puts a space
// before the semicolon and English does not.
constexpr Message kThenBefore = {"; ", " ; "};
constexpr Message kReader = {
    "{1} has the port open too and takes the meter's bytes: the likely cause",
    "{1} a aussi ouvert le port et prend les octets du multimètre : la cause "
    "probable"};
constexpr Message kUnknownCode = {
    "range code {1} is not one of this meter's",
    "le code de calibre {1} n'est pas un de ceux de ce multimètre"};
constexpr Message kBadDigit = {"a digit of the display is above 9",
                               "un chiffre de l'affichage dépasse 9"};
constexpr Message kHold = {
    "the meter is on HOLD (display frozen): the driver answers 777 on every "
    "channel",
    "le multimètre est en mode HOLD (affichage figé) : le pilote répond 777 "
    "sur chaque canal"};
constexpr Message kTrue777 = {
    "{1} = 777 here is a true reading, not the driver's \"no value\"",
    "{1} = 777 est ici une vraie lecture, pas le « pas de valeur » du pilote"};

// {1} takes one of the three clauses below, chosen by unmatched_detail. The template itself goes
// on after it, so those clauses must not end with a full stop.
constexpr Message kUnmatched = {
    "a reply came, but the probe cannot tell which request it answers: {1}; "
    "a meter later than the driver's 1000 ms sends each reply into the next "
    "reading",
    "une réponse est arrivée, mais la sonde ne peut pas dire à quelle "
    "requête elle répond : {1} ; un multimètre plus lent que les 1000 ms du "
    "pilote envoie chaque réponse dans la lecture suivante"};
// "It" is the reply named at the start of kUnmatched, so this clause makes sense only inside that
// message or its short form.
constexpr Message kUnconfirmed = {
    "it came at {1} ms, and the same request sent again at once got no "
    "reply within the deadline",
    "elle est arrivée à {1} ms, et la même requête renvoyée aussitôt n'a "
    "pas eu de réponse dans le délai"};
// {1} is the time of the reply that was taken and {2} that of the first request's reply. Swapping
// the arguments would still read well but tell the wrong story.
constexpr Message kDisagrees = {
    "asked again on a quiet line, the reply came at {1} ms, and the first "
    "request's at {2} ms",
    "redemandée sur une ligne calme, la réponse est arrivée à {1} ms, et "
    "celle de la première requête à {2} ms"};
constexpr Message kNeverQuiet = {
    "the line never kept quiet for {1} ms, so the request could not be "
    "asked again on a quiet line",
    "la ligne n'est jamais restée calme {1} ms, la requête n'a donc pas pu "
    "être redemandée sur une ligne calme"};
constexpr Message kLateBeyond = {
    "the meter answers later than {1} ms: no reply to the request came "
    "within that time, while replies to earlier requests did",
    "le multimètre répond plus tard que {1} ms : aucune réponse à la requête "
    "n'est arrivée dans ce temps, alors que des réponses à des requêtes "
    "précédentes sont arrivées"};
constexpr Message kEcho = {
    "the line sends the request back: the reply begins with the request "
    "byte {1} (a loopback plug, or a half-duplex adapter that hears itself); "
    "the driver takes that byte as the reply's first",
    "la ligne renvoie la requête : la réponse commence par l'octet de "
    "requête {1} (une fiche de bouclage, ou un adaptateur semi-duplex qui "
    "s'entend lui-même) ; le pilote prend cet octet pour le premier de la "
    "réponse"};
// {1} is the count, which also selects the singular or plural form, and {2} is the hex of the
// bytes in after_head.
constexpr CountedMessage kExtraAfter = {
    {"{1} more byte came at once after the reply, without a request ({2}), "
     "then nothing: the driver's next reading throws it away",
     "{1} octet de plus est arrivé aussitôt après la réponse, sans requête "
     "({2}), puis plus rien : la lecture suivante du pilote le jette"},
    {"{1} more bytes came at once after the reply, without a request ({2}), "
     "then nothing: the driver's next reading throws them away",
     "{1} octets de plus sont arrivés aussitôt après la réponse, sans "
     "requête ({2}), puis plus rien : la lecture suivante du pilote les "
     "jette"}};
constexpr Message kOnItsWay = {
    "a reply to the request may still come, and the next program that reads "
    "this port may take it",
    "une réponse à la requête peut encore arriver, et le prochain programme "
    "qui lit ce port peut la prendre"};

// What to do, one for each cause.
constexpr Message kAdviseNoReply = {
    "switch the meter on and its serial output too, check the cable, then "
    "tes2730-probe --scan finds the port it is on.",
    "allumez le multimètre et sa sortie série, vérifiez le câble, puis "
    "tes2730-probe --scan trouve le port où il est."};
// Starts with a space because cause_advice appends it to an advice that is already a full
// sentence.
constexpr Message kAdviseCloseReaders = {
    " Close any other program that may read this port (a serial terminal "
    "left running, say).",
    " Fermez tout autre programme qui pourrait lire ce port (un terminal "
    "série resté ouvert, notamment)."};
constexpr Message kAdviseCable = {
    "check the cable and its connectors, then try again.",
    "vérifiez le câble et ses connecteurs, puis réessayez."};
constexpr Message kAdvisePlugIn = {
    "plug the adapter in again, then tes2730-probe --scan finds it.",
    "rebranchez l'adaptateur, puis tes2730-probe --scan le retrouve."};
constexpr Message kAdviseTooSlow = {
    "connect the meter directly, without a converter, network or radio link "
    "that delays its bytes, and trust none of its readings until the probe "
    "finds a plausible one.",
    "branchez le multimètre directement, sans convertisseur ni liaison "
    "réseau ou radio qui retarde ses octets, et ne vous fiez à aucune de "
    "ses lectures tant que la sonde n'en trouve pas une plausible."};
constexpr Message kAdviseFlood = {
    "switch off the meter's continuous sending (see its manual), or check "
    "that the device on this port is the meter and not another one.",
    "coupez l'envoi continu du multimètre (voir sa notice), ou vérifiez "
    "que l'appareil sur ce port est bien le multimètre et pas un autre."};
constexpr Message kAdviseCloseReader = {"close {1}, then try again.",
                                        "fermez {1}, puis réessayez."};
constexpr Message kAdviseUnknown = {
    "set the meter to one of its ranges, and check that this port is the "
    "meter's: tes2730-probe --scan finds it.",
    "mettez le multimètre sur un de ses calibres, et vérifiez que ce port "
    "est le sien : tes2730-probe --scan le trouve."};
constexpr Message kAdviseGarbled = {
    "the reply is garbled: check the cable, and that this port is the "
    "meter's (tes2730-probe --scan finds it).",
    "la réponse est brouillée : vérifiez le câble, et que ce port est celui "
    "du multimètre (tes2730-probe --scan le trouve)."};
constexpr Message kAdviseHold = {
    "release HOLD on the meter, then try again.",
    "désactivez HOLD sur le multimètre, puis réessayez."};

constexpr Message kAdviseUnmatched = {
    "run the diagnosis again when no other program has just used the port; "
    "if it says the same, connect the meter directly, without a converter, "
    "network or radio link that delays its bytes.",
    "relancez le diagnostic quand aucun autre programme ne vient d'utiliser "
    "le port ; s'il dit la même chose, branchez le multimètre directement, "
    "sans convertisseur ni liaison réseau ou radio qui retarde ses octets."};
constexpr Message kAdviseEcho = {
    "remove the loopback plug, or use an adapter that does not send back "
    "what it sends (a full-duplex one).",
    "retirez la fiche de bouclage, ou utilisez un adaptateur qui ne renvoie "
    "pas ce qu'il envoie (un adaptateur duplex intégral)."};

// The same causes in one line.
constexpr Message kReadingOk = {"the meter answers: {1}, {2}",
                                "le multimètre répond : {1}, {2}"};
constexpr Message kSilent = {
    "silent (no reply, even {1} ms past the "
    "deadline)",
    "muet (pas de réponse, même {1} ms après le "
    "délai)"};
// For an exchange that stopped at the deadline: it can't tell a silent meter from a late one, so
// the text leaves both open.
constexpr Message kSilentLate = {
    "silent (late?): no reply within the deadline; a diagnosis of this port "
    "waits longer",
    "muet (en retard ?) : pas de réponse dans le délai ; un diagnostic de ce "
    "port attend plus longtemps"};
constexpr Message kCutShort = {"reply cut short: {1} ({2})",
                               "réponse tronquée : {1} ({2})"};
constexpr Message kEndedShort = {
    "the line ended after {1} ms: {2}; the adapter was unplugged or the "
    "port failed",
    "la ligne s'est interrompue après {1} ms : {2} ; l'adaptateur a été "
    "débranché ou le port est tombé en panne"};
// {1} is the count phrase, {2} the bytes in hex and {3} the time of the last byte, in the order
// cause_words passes them.
constexpr Message kSlowShort = {
    "too slow: {1} ({2}) within 1000 ms, the last at {3} ms; it gives wrong "
    "readings, not only 777",
    "trop lent : {1} ({2}) dans les 1000 ms, le dernier à {3} ms ; il donne "
    "des lectures fausses, pas seulement 777"};
constexpr Message kLateShort = {
    "late: the meter answers after {1} ms, later than the driver's 1000 ms",
    "en retard : le multimètre répond après {1} ms, plus tard que les "
    "1000 ms du pilote"};
constexpr Message kFloodShort = {
    "sends continuously ({1} bytes in {2} ms without a request)",
    "émet sans arrêt ({1} octets en {2} ms sans requête)"};
constexpr Message kReaderShort = {"another program reads this port: {1}",
                                  "un autre programme lit ce port : {1}"};
constexpr Message kUnmatchedShort = {
    "cannot tell whose reply: {1}", "réponse de qui ? impossible à dire : {1}"};
constexpr Message kLateBeyondShort = {
    "late: no reply within {1} ms, while replies to earlier requests came",
    "en retard : pas de réponse dans les {1} ms, alors que des réponses à "
    "des requêtes précédentes sont arrivées"};
constexpr Message kEchoShort = {"the line sends the request back: {1}",
                                "la ligne renvoie la requête : {1}"};
// A reason and what to do about it, on one line.
constexpr Message kReasonAndAdvice = {"{1}; {2}", "{1} ; {2}"};
constexpr Message kNotThisMeter = {
    "answers, but not like this meter: {1}",
    "répond, mais pas comme ce multimètre : {1}"};

// The two English forms are the same because the noun goes with "5"; the French noun follows the
// first number, as in "1 octet sur 5" and "3 octets sur 5".
constexpr CountedMessage kBytesOfFive = {
    {"{1} of 5 bytes", "{1} octet sur 5"},
    {"{1} of 5 bytes", "{1} octets sur 5"}};

// Late bytes came after those taken in time, so their last time wins when there are some. With no
// byte at all the result is 0, which is then not a measured time.
uint32_t last_byte_ms(const TimedReply& reply) {
  if (!reply.late_bytes.empty()) return reply.last_late_ms;
  return reply.arrival_ms.empty() ? 0 : reply.arrival_ms.back();
}

// A missing or short reply may be another program's doing when the system
// does not show them all.
std::string unseen_reader(const Examined& examined, Language language) {
  // An empty result means that the list of readers is complete, so that the message doesn't hint
  // at a program that would have been listed. Callers append the result without a test.
  return examined.readers.all_seen ? "" : text(language, kOrAnotherReader);
}

// Gives both the number of bytes and the length of the listening window, since the count means
// little without it. It doesn't test for zero bytes; cause_reasons and reading_words do that
// before they call it.
std::string before_words(const TimedReply& reply, Language language) {
  return fill(text(language, kBeforeRequest),
              {std::to_string(reply.before_bytes),
               std::to_string(meter::kBeforeRequestMs)});
}

// The cause in one line, without what came before the request.
std::string cause_words(const Examined& examined, Language language);

std::string after_count(const TimedReply& reply) {
  return std::to_string(reply.after_bytes);
}

// When the whole reply taken began, in time or late.
uint32_t reply_ms(const TimedReply& reply) {
  // A full set of arrival times means that the reply came in time, and its first byte dates it:
  // five bytes starting at 120 ms give 120. With fewer, the whole reply is the late one and
  // late_ms dates it.
  return reply.arrival_ms.size() == meter::kReplyBytes
             ? reply.arrival_ms.front()
             : reply.late_ms;
}

// Why the probe cannot tell whose the reply is.
std::string unmatched_detail(const TimedReply& reply, Language language) {
  // This test must come before the next one, as asked_again holds in both. On a line that never
  // fell quiet there is no second time to compare, and the message about two differing times would
  // mislead.
  if (reply.asked_again && !reply.line_quiet) {
    return fill(text(language, kNeverQuiet),
                {std::to_string(meter::kQuietLineMs)});
  }
  if (reply.asked_again) {
    return fill(text(language, kDisagrees), {std::to_string(reply_ms(reply)),
                                             std::to_string(reply.first_ms)});
  }
  return fill(text(language, kUnconfirmed), {std::to_string(reply_ms(reply))});
}

// There is no arrival time to quote here, so the text gives the span that was covered, as a lower
// bound on the meter's delay. The caller picks the long or the short template.
std::string late_beyond_words(const Message& message, Language language) {
  return fill(text(language, message), {std::to_string(meter::kCoveredMs)});
}

}  // namespace

std::string bytes_of_five(size_t count, Language language) {
  return fill_count(language, kBytesOfFive, count);
}

std::string display_words(const ReplyMeaning& meaning, Language language) {
  std::string shown = number_in_prose(meaning.display, language);
  const std::string unit = meter::display_unit(meaning.code);
  // Without a unit the number stands alone, with no trailing space.
  if (!unit.empty()) shown += " " + unit;
  return shown;
}

// Builds the list in up to three steps: what came before the request, the cause itself, then
// defects found in the decoded bytes. Causes that explain the exchange in full return from inside
// the switch; those that break go on to the checks on the range code and the digits, which may add
// a line each.
std::vector<std::string> cause_reasons(const Examined& examined,
                                       Language language) {
  const TimedReply& reply = examined.reply;
  const ReplyMeaning& meaning = examined.meaning;
  std::vector<std::string> reasons;
  // Goes first because it happened first. It is added whatever the cause, even for a plausible
  // reading, except that a port that failed to open drops the whole list.
  if (reply.before_bytes > 0) reasons.push_back(before_words(reply, language));
  switch (examined.cause) {
    case Cause::ok:
      reasons.push_back(text(language, kPlausible));
      // The same counter feeds the flood message. Here the cause is ok, so the bytes are a short
      // burst after a good reply and are told as an extra remark.
      if (reply.after_bytes > 0) {
        reasons.push_back(fill_count(language, kExtraAfter, reply.after_bytes,
                                     {hex_bytes(reply.after_head)}));
      }
      return reasons;
    // No exchange took place, so there is nothing to say about a reply; cause_words and
    // cause_advice tell of the failure to open.
    case Cause::open_failed: return {};
    case Cause::unmatched:
      reasons.push_back(fill(text(language, kUnmatched),
                             {unmatched_detail(reply, language)}));
      return reasons;
    // Shows the request byte that came back, where the one-line form in cause_words shows the
    // whole reply.
    case Cause::echo:
      reasons.push_back(
          fill(text(language, kEcho), {hex_bytes(meter::kRequest)}));
      return reasons;
    case Cause::hold: reasons.push_back(text(language, kHold)); return reasons;
    case Cause::flood:
      reasons.push_back(
          fill(text(language, kFlood),
               {after_count(reply), std::to_string(reply.after_ms)}));
      return reasons;
    case Cause::late:
      // When no reply to the request was seen within the time covered, late_ms has nothing to
      // report, so the text falls back on the limit itself.
      reasons.push_back(
          late_beyond_listening(reply)
              ? late_beyond_words(kLateBeyond, language)
              : fill(text(language, kLate), {std::to_string(reply.late_ms)}));
      return reasons;
    // Breaks instead of returning: the bytes the other program left may still decode, and a wrong
    // code or digit in them is worth a line too.
    case Cause::other_reader:
      reasons.push_back(
          fill(text(language, kReader),
               {processes_words(examined.readers.processes, language)}));
      break;
    case Cause::slow:
      reasons.push_back(fill(text(language, kTooSlow),
                             {std::to_string(last_byte_ms(reply))}));
      reasons.push_back(text(language, kSlowReadings));
      break;
    case Cause::no_reply:
    case Cause::short_reply:
      // Must be tested before the empty reply: a line that ends may have delivered nothing, and
      // the text would then blame a meter that is switched off instead of the adapter.
      // cause_advice and cause_words test in the same order, so that reason, advice and summary
      // agree.
      if (line_ended(reply)) {
        reasons.push_back(
            fill(text(language, kLineEnded), {std::to_string(reply.total_ms)}));
      } else if (reply.bytes.empty()) {
        reasons.push_back(text(language, kNoReply) +
                          unseen_reader(examined, language));
      } else {
        reasons.push_back(fill(text(language, kCut),
                               {bytes_of_five(reply.bytes.size(), language)}) +
                          unseen_reader(examined, language));
      }
      break;
    case Cause::not_plausible:
      reasons.push_back(text(language, kNotPlausible));
      break;
  }
  // The test of decoded is needed because an undecoded reply keeps known_code false and code 0.
  // Without it, an empty reply would be reported as having the unknown range code 0.
  if (meaning.decoded && !meaning.known_code) {
    reasons.push_back(
        fill(text(language, kUnknownCode), {std::to_string(meaning.code)}));
  }
  // Guarded by decoded for the same reason. It is independent of the check above, so a reply with
  // both defects gets both lines.
  if (meaning.decoded && !meaning.decimal_digits) {
    reasons.push_back(text(language, kBadDigit));
  }
  return reasons;
}

// Gives one remedy for each cause, or "" when there is nothing to do. It branches on the same
// conditions as cause_reasons; a condition changed in one place needs the same change in the
// other, or the advice will not fit the reason given.
std::string cause_advice(const Examined& examined, Language language) {
  const ReplyMeaning& meaning = examined.meaning;
  switch (examined.cause) {
    case Cause::ok: return "";
    case Cause::open_failed:
      return open_failure_advice(examined.failure, examined.why, language);
    case Cause::hold: return text(language, kAdviseHold);
    case Cause::flood: return text(language, kAdviseFlood);
    case Cause::unmatched: return text(language, kAdviseUnmatched);
    case Cause::echo: return text(language, kAdviseEcho);
    // A reply that starts too late and one that trickles in too slowly have the same remedy:
    // remove whatever delays the bytes.
    case Cause::late:
    case Cause::slow: return text(language, kAdviseTooSlow);
    case Cause::other_reader:
      return fill(text(language, kAdviseCloseReader),
                  {processes_words(examined.readers.processes, language)});
    case Cause::no_reply:
    case Cause::short_reply: {
      if (line_ended(examined.reply)) return text(language, kAdvisePlugIn);
      // With no byte at all, the meter, its output and the port are all in doubt. Some bytes prove
      // that something is sending, so only the cable is left to check.
      std::string advice = examined.reply.bytes.empty()
                               ? text(language, kAdviseNoReply)
                               : text(language, kAdviseCable);
      // Added only when the system could not show every reader; otherwise a program holding the
      // port would have been seen.
      if (!examined.readers.all_seen) {
        advice += text(language, kAdviseCloseReaders);
      }
      return advice;
    }
    case Cause::not_plausible:
      // The unknown code is looked at first, so a reply with both an unknown code and a bad digit
      // gets the advice about ranges and ports. A bad digit alone, or a reply that did not decode,
      // is called garbled.
      return meaning.decoded && !meaning.known_code
                 ? text(language, kAdviseUnknown)
                 : text(language, kAdviseGarbled);
  }
  // Reached only if the cause matches no case above. Leaving out a default lets compilers warn
  // when a new cause has no case here.
  return "";
}

// The order is the cause, then a reply that may still come, then the bytes from before the
// request, joined by semicolons. The last two are added only when they apply, so an ordinary
// reading is just the text of cause_words.
std::string reading_words(const Examined& examined, Language language) {
  std::string words = cause_words(examined, language);
  if (examined.reply.reply_on_its_way) {
    words += text(language, kThenBefore);
    words += text(language, kOnItsWay);
  }
  if (examined.reply.before_bytes == 0) return words;
  return words + text(language, kThenBefore) +
         before_words(examined.reply, language);
}

// cause_reasons does not mention a reply still on its way, so a caller that prints the reasons has
// to ask for this line separately. reading_words already contains it.
std::string on_its_way_words(const Examined& examined, Language language) {
  return examined.reply.reply_on_its_way ? text(language, kOnItsWay) : "";
}

namespace {

// Defined after its use in reading_words, which the declaration further up makes possible. The
// reopened unnamed namespace is the same one within this source file, so both refer to one
// function.
std::string cause_words(const Examined& examined, Language language) {
  const TimedReply& reply = examined.reply;
  const ReplyMeaning& meaning = examined.meaning;
  // Worked out before the switch because three branches use it: the slow reply, the line that
  // ended and the reply cut short.
  const std::string count = bytes_of_five(reply.bytes.size(), language);
  switch (examined.cause) {
    // Gives, for example, "the meter answers: 1.234 V, DC voltage, 2 V range".
    case Cause::ok:
      return fill(text(language, kReadingOk),
                  {display_words(meaning, language),
                   meter::range_in_words(meaning.code, language)});
    case Cause::open_failed:
      return fill(text(language, kCannotOpen),
                  {open_failure_words(examined.failure, examined.failure_code,
                                      examined.port, examined.why, language)});
    // The one case here that carries its advice along, since pressing one key on the meter settles
    // it.
    case Cause::hold:
      return fill(text(language, kReasonAndAdvice),
                  {text(language, kHold), text(language, kAdviseHold)});
    // Shows the raw bytes without saying which check failed; cause_reasons spells that out.
    case Cause::not_plausible:
      return fill(text(language, kNotThisMeter), {hex_bytes(reply.bytes)});
    case Cause::flood:
      return fill(text(language, kFloodShort),
                  {after_count(reply), std::to_string(reply.after_ms)});
    case Cause::late:
      if (late_beyond_listening(reply)) {
        return late_beyond_words(kLateBeyondShort, language);
      }
      return fill(text(language, kLateShort), {std::to_string(reply.late_ms)});
    case Cause::unmatched:
      return fill(text(language, kUnmatchedShort),
                  {unmatched_detail(reply, language)});
    case Cause::echo:
      return fill(text(language, kEchoShort), {hex_bytes(reply.bytes)});
    case Cause::slow:
      return fill(
          text(language, kSlowShort),
          {count, hex_bytes(reply.bytes), std::to_string(last_byte_ms(reply))});
    case Cause::other_reader:
      return fill(text(language, kReaderShort),
                  {processes_words(examined.readers.processes, language)});
    case Cause::no_reply:
    case Cause::short_reply:
      // From here the order goes from the most specific to the least: the line ended, some bytes
      // came, nothing came.
      if (line_ended(reply)) {
        return fill(text(language, kEndedShort),
                    {std::to_string(reply.total_ms), count});
      }
      if (!reply.bytes.empty()) {
        return fill(text(language, kCutShort),
                    {count, hex_bytes(reply.bytes)}) +
               unseen_reader(examined, language);
      }
      // Only an exchange that listened on past the deadline may call the meter silent. The
      // parentheses matter: + binds tighter than ?:, so without them the remark about another
      // reader would be added to the second text alone.
      return (reply.listened_late ? fill(text(language, kSilent),
                                         {std::to_string(meter::kLateListenMs)})
                                  : text(language, kSilentLate)) +
             unseen_reader(examined, language);
  }
  return "";
}

}  // namespace

// Names the channels whose 777 is a measured value, so that the user doesn't take it for the
// driver's "no value". Several are joined by commas; with none the result is "".
std::string true_777_words(const Examined& examined,
                           const std::vector<DriverAnswer>& answers,
                           Language language) {
  // With any other cause the reading itself is in doubt, so no 777 can be vouched for.
  if (examined.cause != Cause::ok) return "";
  std::string channels;
  // The comparison is on the text the driver writes, so a line must read exactly 777. If "ea 0" is
  // served and "ea 3" is not, and both answer 777, only "ea 0" is named.
  for (const DriverAnswer& answer : answers) {
    // An empty cell answers 777 too: that one is "no value".
    if (!answer.served || answer.line != "777") continue;
    if (!channels.empty()) channels += ", ";
    channels += answer.command;
  }
  return channels.empty() ? "" : fill(text(language, kTrue777), {channels});
}

}  // namespace probe
