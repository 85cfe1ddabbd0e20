#include "probe/reply_words.h"

#include <algorithm>

#include "meter/meter.h"
#include "meter/range_table.h"
#include "meter/range_words.h"
#include "probe/texts.h"
#include "ucommw32/ucommw32.h"

namespace probe {
namespace {

constexpr Message kNoReply = {
    "no reply: the meter is switched off, its serial output is off, or it "
    "is not on this port",
    "pas de réponse : le multimètre est éteint, sa sortie série est coupée, "
    "ou il n'est pas sur ce port"};
constexpr Message kCut = {
    "the reply was cut short: {1}; check the cable and its connectors",
    "la réponse est tronquée : {1} ; vérifiez le câble et ses connecteurs"};
constexpr Message kLineEnded = {
    "the line ended after {1} ms, before the deadline: the adapter was "
    "unplugged or the port failed; plug it in again, then tes2730-probe "
    "--scan finds it",
    "la ligne s'est interrompue après {1} ms, avant la fin du délai : "
    "l'adaptateur a été débranché ou le port est tombé en panne ; "
    "rebranchez-le, puis tes2730-probe --scan le retrouve"};
constexpr Message kTooSlow = {
    "the meter answers too slowly: its last byte came at {1} ms, and the "
    "driver takes only what comes within 1000 ms",
    "le multimètre répond trop lentement : son dernier octet est arrivé à "
    "{1} ms, et le pilote ne prend que ce qui arrive dans les 1000 ms"};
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
constexpr Message kAdviseHold = {
    "release HOLD on the meter, then try again.",
    "désactivez HOLD sur le multimètre, puis réessayez."};

constexpr Message kReadingOk = {"the meter answers: {1}, {2}",
                                "le multimètre répond : {1}, {2}"};
constexpr Message kSilent = {"silent (no reply within the deadline)",
                             "muet (pas de réponse dans le délai)"};
constexpr Message kCutShort = {"reply cut short: {1} ({2})",
                               "réponse tronquée : {1} ({2})"};
constexpr CountedMessage kBytesOfFive = {
    {"{1} of 5 bytes", "{1} octet sur 5"},
    {"{1} of 5 bytes", "{1} octets sur 5"}};
// A reason and what to do about it, on one line.
constexpr Message kReasonAndAdvice = {"{1}; {2}", "{1} ; {2}"};
constexpr Message kNotThisMeter = {
    "answers, but not like this meter: {1}",
    "répond, mais pas comme ce multimètre : {1}"};

}  // namespace

std::string bytes_of_five(size_t count, Language language) {
  return fill_count(language, kBytesOfFive, count);
}

std::vector<std::string> implausibility_reasons(const ReplyMeaning& meaning,
                                                const ShortReply& timing,
                                                Language language) {
  std::vector<std::string> reasons;
  if (meaning.plausible) return reasons;
  if (!meaning.complete && timing.cause == ShortReply::line_ended) {
    reasons.push_back(
        fill(text(language, kLineEnded), {std::to_string(timing.ms)}));
  } else if (!meaning.complete && timing.cause == ShortReply::too_slow) {
    reasons.push_back(
        fill(text(language, kTooSlow), {std::to_string(timing.ms)}));
  } else if (meaning.length == 0) {
    reasons.push_back(text(language, kNoReply));
  } else if (!meaning.complete) {
    reasons.push_back(
        fill(text(language, kCut), {bytes_of_five(meaning.length, language)}));
  }
  if (meaning.decoded && !meaning.known_code) {
    reasons.push_back(
        fill(text(language, kUnknownCode), {std::to_string(meaning.code)}));
  }
  if (meaning.decoded && !meaning.decimal_digits) {
    reasons.push_back(text(language, kBadDigit));
  }
  if (meaning.hold) reasons.push_back(text(language, kHold));
  return reasons;
}

std::string reply_advice(const ReplyMeaning& meaning, Language language) {
  return meaning.hold ? text(language, kAdviseHold) : "";
}

std::string display_words(const ReplyMeaning& meaning, Language language) {
  std::string shown = number_in_prose(meaning.display, language);
  const std::string unit = meter::display_unit(meaning.code);
  if (!unit.empty()) shown += " " + unit;
  return shown;
}

std::string reading_words(const ReplyMeaning& meaning, std::string_view reply,
                          Language language) {
  if (meaning.plausible) {
    return fill(text(language, kReadingOk),
                {display_words(meaning, language),
                 meter::range_in_words(meaning.code, language)});
  }
  if (meaning.length == 0) return text(language, kSilent);
  if (!meaning.complete) {
    return fill(text(language, kCutShort),
                {bytes_of_five(meaning.length, language), hex_bytes(reply)});
  }
  if (meaning.hold) {
    return fill(text(language, kReasonAndAdvice),
                {text(language, kHold), text(language, kAdviseHold)});
  }
  return fill(text(language, kNotThisMeter), {hex_bytes(reply)});
}

}  // namespace probe
