/*
 * Turns the cause of a reading into what is said of it: an exit status, a legend, and for each
 * wording a reason, an advice and a one-line form in two languages. A constexpr table holds one
 * row per cause, and lookup by cause is plain indexing, so the rows must follow the enum; static
 * assertions hold them to it. The texts carry {1} to {3}, and each filled wording names a function
 * that makes those three values from the examined exchange. Some rows also name a function that
 * appends further reasons. The variant in the examined exchange picks between a row's two
 * wordings.
 */
#include "diagnosis/cause_table.h"

#include <iterator>

#include "diagnosis/examine.h"
#include "diagnosis/port_words.h"
#include "diagnosis/reply_words.h"
#include "meter/protocol.h"
#include "meter/range_words.h"
#include "meter/reply_meaning.h"
#include "meter/reply_timing.h"
#include "readings/log_status.h"
#include "text/language.h"
#include "text/message.h"

namespace diagnosis {
namespace {

using meter::hex_bytes;
using process::ExitStatus;
using readings::Cause;
using text::fill;
using text::Language;
using text::Message;
using text::text;

using Values = std::array<std::string, 3>;

// Texts that both wordings of a cause, or two causes, say: one constant
// each, named by every row that says it, so that they say the same.

// A meter later than the listening is as silent as one switched off.
constexpr Message kNoReply = {
    "no reply: the meter is switched off, its serial output is off, it is "
    "not on this port, or it answers later than {2} ms",
    "pas de réponse : le multimètre est éteint, sa sortie série est coupée, "
    "il n'est pas sur ce port, ou il répond plus tard que {2} ms"};
// Both no_reply wordings give this advice: a scan that stops at the deadline and a diagnosis that
// listens longer leave the user the same things to check.
constexpr Message kAdviseNoReply = {
    "switch the meter on and its serial output too, check the cable, then "
    "tes2730-probe --scan finds the port it is on.",
    "allumez le multimètre et sa sortie série, vérifiez le câble, puis "
    "tes2730-probe --scan trouve le port où il est."};
// Shared by both late wordings and by slow. It warns against every reading because the driver may
// take another request's reply, or decode an incomplete one, and show a number instead of 777.
constexpr Message kAdviseTooSlow = {
    "connect the meter directly, without a converter, network or radio link "
    "that delays its bytes, and trust none of its readings until the probe "
    "finds a plausible one.",
    "branchez le multimètre directement, sans convertisseur ni liaison "
    "réseau ou radio qui retarde ses octets, et ne vous fiez à aucune de "
    "ses lectures tant que la sonde n'en trouve pas une plausible."};
// Has no placeholder: the hex that bytes_values makes goes into the one line, kNotThisMeter. The
// colon leaves the sentence open, so this text cannot stand as the whole explanation.
constexpr Message kNotPlausible = {
    "not a plausible reading from this meter:",
    "pas une lecture plausible de ce multimètre :"};
// {1} is the reply's bytes in hex, from bytes_values.
constexpr Message kNotThisMeter = {
    "answers, but not like this meter: {1}",
    "répond, mais pas comme ce multimètre : {1}"};
// Said by both line_ended wordings: whether the line ended before or after the deadline changes
// the reason, not what to do.
constexpr Message kAdvisePlugIn = {
    "plug the adapter in again, then tes2730-probe --scan finds it.",
    "rebranchez l'adaptateur, puis tes2730-probe --scan le retrouve."};
// The HOLD row's reason and advice, which its one line says too.
constexpr Message kHold = {
    "the meter is on HOLD (display frozen): the driver answers 777 on every "
    "channel",
    "le multimètre est en mode HOLD (affichage figé) : le pilote répond 777 "
    "sur chaque canal"};
// Must read well after a semicolon as well as alone, since the hold row's one line joins it to
// kHold.
constexpr Message kAdviseHold = {
    "release HOLD on the meter, then try again.",
    "désactivez HOLD sur le multimètre, puis réessayez."};

// The lines and values the functions below add to a cause's words, where
// the exchange calls for them.
constexpr text::CountedMessage kExtraAfter = {
    {"{1} more byte came at once after the reply, without a request ({2}), "
     "then nothing: the driver's next reading throws it away",
     "{1} octet de plus est arrivé aussitôt après la réponse, sans requête "
     "({2}), puis plus rien : la lecture suivante du pilote le jette"},
    {"{1} more bytes came at once after the reply, without a request ({2}), "
     "then nothing: the driver's next reading throws them away",
     "{1} octets de plus sont arrivés aussitôt après la réponse, sans "
     "requête ({2}), puis plus rien : la lecture suivante du pilote les "
     "jette"}};
// A reply heard first, then none to the request asked again on a quiet
// line: the one heard answered something else (a late reply, a stray
// frame).
constexpr Message kStrayFirst = {
    "the whole reply that the first request heard, at {1} ms, answers none "
    "of this exchange's requests: asked again on a quiet line, the request "
    "got no reply",
    "la réponse entière qu'a reçue la première requête, à {1} ms, ne répond "
    "à aucune requête de cet échange : redemandée sur une ligne calme, la "
    "requête n'a pas eu de réponse"};
// Added to every slow cause, whatever number of bytes came in time, so it speaks of 3 or 4 bytes
// in general and not of this reply.
constexpr Message kSlowReadings = {
    "such a meter gives wrong readings, not only 777: the driver decodes a "
    "reply of 3 or 4 bytes as it stands",
    "un tel multimètre donne des lectures fausses, pas seulement 777 : le "
    "pilote décode telle quelle une réponse de 3 ou 4 octets"};
// Why the probe cannot tell whose the reply is.
constexpr Message kNotProven = {
    "it came at {1} ms, and the meter's rules (one request at a time, in "
    "order) do not show it to be this request's own among all the line "
    "carried",
    "elle est arrivée à {1} ms, et les règles du multimètre (une requête à "
    "la fois, dans l'ordre) ne montrent pas qu'elle est celle de cette "
    "requête parmi tout ce que la ligne a porté"};
// A clause, not a sentence: unmatched_values puts it in the middle of the unmatched row's texts,
// as their {1}. That is why it has no capital and no full stop; kNotProven follows the same rule.
constexpr Message kNeverQuiet = {
    "the line never stayed quiet for {1} ms, so the request could not be "
    "asked again on a quiet line",
    "la ligne n'est jamais restée calme {1} ms, la requête n'a donc pas pu "
    "être redemandée sur une ligne calme"};

// The values the messages take, from the exchange.

std::string ms(uint32_t value) { return std::to_string(value); }

// The account of the exchange, whose reply the words tell of.
meter::LineAccount account_of(const Examined& examined) {
  // Worked out again from the stored reply at each call and returned by value. A function that
  // needs several fields keeps one account in a local variable, so that they all come from the
  // same one.
  return meter::line_account(examined.reply);
}

// Returns a copy, because the account it reads is a temporary that is gone when the statement
// ends. These are the bytes of the reply the account settles on; what came past the deadline is
// held apart, in late_bytes.
std::string taken_bytes(const Examined& examined) {
  return account_of(examined).reply.bytes;
}

// Counts the bytes taken in time, without the late ones, so a reply with 3 bytes in time and 2
// late ones is counted as 3.
std::string count_of(const Examined& examined, Language language) {
  return bytes_of_five(taken_bytes(examined).size(), language);
}

// Late bytes come after those in arrival_ms, so they are looked at first. With arrivals at 300 and
// 700 ms the result is 700; if a late byte then came at 1200 ms it is 1200. It is 0 when no byte
// came at all, which also keeps back() off an empty list.
uint32_t last_byte_ms(const meter::Asked& reply) {
  if (!reply.late_bytes.empty()) return reply.last_late_ms;
  return reply.arrival_ms.empty() ? 0 : reply.arrival_ms.back();
}

// The ok row's one line takes both values. Its reason has no placeholder, and the third value
// stays empty, as in most of these functions.
Values reading_values(const Examined& examined, Language language) {
  return {display_words(examined.meaning, language),
          meter::range_in_words(examined.meaning.code, language), ""};
}

// Adds a reason to a plausible reading when bytes followed it. cause_of tests for a flood before
// it accepts a whole reply, so the extra bytes told of here are ones that stopped, as "then
// nothing" says.
void extra_after(const Examined& examined, Language language,
                 std::vector<std::string>& reasons) {
  const meter::Asked reply = account_of(examined).reply;
  if (reply.after_bytes == 0) return;
  // The count picks the singular or the plural text and fills {1}: 1 gives "1 more byte", 3 gives
  // "3 more bytes". The hex in {2} comes from after_head, so it shows what that holds, while the
  // count comes from after_bytes.
  reasons.push_back(text::fill_count(language, kExtraAfter, reply.after_bytes,
                                     {hex_bytes(reply.after_head)}));
}

// Explains a no_reply verdict to a user who may have seen a whole reply arrive: it was heard by
// the first request, while the verdict rests on the request asked again.
void stray_first(const Examined& examined, Language language,
                 std::vector<std::string>& reasons) {
  const meter::LineAccount account = account_of(examined);
  uint32_t first_ms = 0;
  // All three conditions are claims the text makes: the request was asked again, the line was
  // quiet, and the first request heard a whole reply. If one fails, nothing is added. The last
  // test also writes first_ms, so the value may be used only after the whole condition has passed.
  if (!account.asked_again || !account.line_quiet ||
      !meter::whole_reply_ms(account.first, first_ms)) {
    return;
  }
  reasons.push_back(fill(text(language, kStrayFirst), {ms(first_ms)}));
}

// {1} is the time listened past the deadline, for the one line; {2} is the whole time covered, for
// kNoReply. Both are constants, as silence gives nothing to measure.
Values silent_values(const Examined&, Language) {
  return {ms(meter::kLateListenMs), ms(meter::kCoveredMs), ""};
}

// Serves the scan's wording, which shares kNoReply but listened only to the deadline, so {2} is
// the deadline here and not kCoveredMs. {1} is empty because neither that reason nor its one line
// uses it.
Values deadline_values(const Examined&, Language) {
  return {"", ms(meter::kDeadlineMs), ""};
}

// The reason uses the count alone; the one line adds the hex in brackets.
Values cut_values(const Examined& examined, Language language) {
  return {count_of(examined, language), hex_bytes(taken_bytes(examined)), ""};
}

// The meter's delay, as the judgement proves it.
Values late_values(const Examined& examined, Language) {
  // cause_of gives late either through late_known, which requires delay_known, or through
  // late_beyond_listening, which variant_of turns into the other wording. This function belongs to
  // the usual wording, so the delay it prints has been established.
  return {ms(examined.reply.judged.delay_ms), "", ""};
}

// For a meter later than the listening, no delay is known; the bound of the listening stands in
// its place, and the text says "later than".
Values covered_values(const Examined&, Language) {
  return {ms(meter::kCoveredMs), "", ""};
}

// Both not_plausible wordings use this, since they differ in their advice and not in the bytes
// they show.
Values bytes_values(const Examined& examined, Language) {
  return {hex_bytes(taken_bytes(examined)), "", ""};
}

// The values are whole texts here. The row's "{1}; {2}" becomes "the meter is on HOLD ... on every
// channel; release HOLD on the meter, then try again."
Values hold_values(const Examined&, Language language) {
  return {text(language, kHold), text(language, kAdviseHold), ""};
}

// Both figures are measured after the reply: the bytes taken as the reply itself are not in the
// count.
Values flood_values(const Examined& examined, Language) {
  const meter::Asked reply = account_of(examined).reply;
  return {std::to_string(reply.after_bytes), ms(reply.after_ms), ""};
}

// No exchange took place, so the words come from the failure and not from an account. {1} goes
// into the one line and {2} is the entire advice; the row's reason is left empty.
Values open_values(const Examined& examined, Language language) {
  return {open_failure_words(examined.failure, examined.failure_code,
                             examined.port, examined.why, language),
          open_failure_advice(examined.failure, examined.why, language), ""};
}

// The order differs from cut_values: {1} is a time, {2} the count and {3} the hex. The count
// covers bytes in time while the time may be a late byte's: 3 bytes by the deadline and a last one
// at 1400 ms give a count of 3, "the last at 1400 ms".
Values slow_values(const Examined& examined, Language language) {
  return {ms(last_byte_ms(account_of(examined).reply)),
          count_of(examined, language), hex_bytes(taken_bytes(examined))};
}

// Adds its reason without a condition, as it holds for slow as such; the exchange is not looked
// at.
void slow_readings(const Examined&, Language language,
                   std::vector<std::string>& reasons) {
  reasons.push_back(text(language, kSlowReadings));
}

// The reason, the advice and the one line all name the processes through the same {1}, so the
// words must fit both as a subject and after "close".
Values reader_values(const Examined& examined, Language language) {
  return {processes_words(examined.readers.processes, language), "", ""};
}

// {1} is itself a filled text, the explanation of why the reply could not be matched. The row's
// reason and one line both embed it.
Values unmatched_values(const Examined& examined, Language language) {
  const meter::LineAccount account = account_of(examined);
  // A second request on a line that was never quiet proves nothing, so this explanation goes
  // before the one about timing. In the remaining cases the time of the reply is given instead.
  if (account.asked_again && !account.line_quiet) {
    return {fill(text(language, kNeverQuiet), {ms(meter::kQuietLineMs)}), "",
            ""};
  }
  // The whole reply, or else the first byte the request heard, in time or
  // past the deadline.
  const meter::Asked& reply = account.reply;
  // Stays 0 only if no byte is found below; whole_reply_ms overwrites it when the reply is whole.
  uint32_t at = 0;
  if (!meter::whole_reply_ms(reply, at)) {
    // cause_of can give unmatched with no byte in time, so each list is tested before it is used.
    // A partial reply whose first byte came at 640 ms gives 640; nothing in time and a first late
    // byte at 1250 ms gives 1250.
    at = !reply.arrival_ms.empty()   ? reply.arrival_ms.front()
         : !reply.late_bytes.empty() ? reply.late_ms
                                     : 0;
  }
  return {fill(text(language, kNotProven), {ms(at)}), "", ""};
}

// {1} is the request byte, for the reason; {2} is all that was taken, for the one line, which
// shows whether anything followed the echo.
Values echo_values(const Examined& examined, Language) {
  return {hex_bytes(meter::kRequest), hex_bytes(taken_bytes(examined)), ""};
}

// The line's end is in one of two places: ended_ms if it ended during the late listening,
// otherwise the time the reply's own read lasted. The first can still be below the deadline, since
// variant_of asks for both late_ended and ended_ms at or past it before it picks the other
// wording.
Values ended_values(const Examined& examined, Language language) {
  const meter::LineAccount account = account_of(examined);
  return {ms(account.late_ended ? account.ended_ms : account.reply.total_ms),
          count_of(examined, language), ""};
}

// Needs no test of late_ended: variant_of picks this wording only when it is set and ended_ms has
// reached the deadline.
Values ended_late_values(const Examined& examined, Language language) {
  return {ms(account_of(examined).ended_ms), count_of(examined, language), ""};
}

// Fills the second wording of the causes for which variant_of has no case. A new case there needs
// a real wording in its row, or cause_wording returns this empty one.
constexpr CauseWording kNone = {};

}  // namespace

// One row per cause, in the order of the enum, spelling its own words in
// both languages: its legend's name, then each wording's reason, advice and
// one line.
constexpr CauseRow kCauses[] = {
    {Cause::ok,
     ExitStatus::reading,
     {"#0000C8", false, {"reading", "lecture"}},
     {{"a plausible reading: 5 bytes, a known range code, digits 0 to 9",
       "une lecture plausible : 5 octets, un code de calibre connu, des "
       "chiffres de 0 à 9"},
      {},
      {"the meter answers: {1}, {2}", "le multimètre répond : {1}, {2}"},
      reading_values},
     kNone,
     extra_after,
     kAddsNothing},
    {Cause::no_reply,
     ExitStatus::no_reading,
     {"#D55E00", false, {"no reply", "pas de réponse"}},
     {kNoReply,
      kAdviseNoReply,
      {"silent (no reply, even {1} ms past the deadline)",
       "muet (pas de réponse, même {1} ms après le délai)"},
      silent_values},
     {kNoReply,
      kAdviseNoReply,
      {"silent (late?): no reply within the deadline; a diagnosis of this "
       "port waits longer",
       "muet (en retard ?) : pas de réponse dans le délai ; un diagnostic de "
       "ce port attend plus longtemps"},
      deadline_values},
     stray_first,
     kUnseenReader | kDecodeFaults},
    {Cause::short_reply,
     ExitStatus::no_reading,
     {"#56B4E9", false, {"reply cut short", "réponse tronquée"}},
     {{"the reply was cut short: {1}", "la réponse est tronquée : {1}"},
      {"check the cable and its connectors, then try again.",
       "vérifiez le câble et ses connecteurs, puis réessayez."},
      {"reply cut short: {1} ({2})", "réponse tronquée : {1} ({2})"},
      cut_values},
     kNone,
     nullptr,
     kUnseenReader | kDecodeFaults},
    {Cause::late,
     ExitStatus::no_reading,
     {"#E69F00", false, {"late", "en retard"}},
     {{"the meter answers after {1} ms, later than the driver's 1000 ms: "
       "every reading will be 777 or another reading's reply",
       "le multimètre répond après {1} ms, plus tard que les 1000 ms du "
       "pilote : chaque lecture sera 777 ou la réponse d'une autre lecture"},
      kAdviseTooSlow,
      {"late: the meter answers after {1} ms, later than the driver's "
       "1000 ms",
       "en retard : le multimètre répond après {1} ms, plus tard que les "
       "1000 ms du pilote"},
      late_values},
     {{"the meter answers later than {1} ms: no reply to the request came "
       "within that time, while replies to earlier requests did",
       "le multimètre répond plus tard que {1} ms : aucune réponse à la "
       "requête n'est arrivée dans ce temps, alors que des réponses à des "
       "requêtes précédentes sont arrivées"},
      kAdviseTooSlow,
      {"late: no reply within {1} ms, while replies to earlier requests came",
       "en retard : pas de réponse dans les {1} ms, alors que des réponses à "
       "des requêtes précédentes sont arrivées"},
      covered_values},
     nullptr,
     kAddsNothing},
    {Cause::not_plausible,
     ExitStatus::not_a_reading,
     {"#CC79A7", false, {"not plausible", "pas plausible"}},
     {kNotPlausible,
      {"the reply is garbled: check the cable, and that this port is the "
       "meter's (tes2730-probe --scan finds it).",
       "la réponse est brouillée : vérifiez le câble, et que ce port est "
       "celui du multimètre (tes2730-probe --scan le trouve)."},
      kNotThisMeter,
      bytes_values},
     {kNotPlausible,
      {"set the meter to one of its ranges, and check that this port is the "
       "meter's: tes2730-probe --scan finds it.",
       "mettez le multimètre sur un de ses calibres, et vérifiez que ce port "
       "est le sien : tes2730-probe --scan le trouve."},
      kNotThisMeter,
      bytes_values},
     nullptr,
     kDecodeFaults},
    {Cause::hold,
     ExitStatus::not_a_reading,
     {"#F0E442", false, {"on HOLD", "en mode HOLD"}},
     // The one line is the reason and what to do about it.
     {kHold, kAdviseHold, {"{1}; {2}", "{1} ; {2}"}, hold_values},
     kNone,
     nullptr,
     kAddsNothing},
    {Cause::flood,
     ExitStatus::not_a_reading,
     {"#009E73", false, {"sends unasked", "émet sans requête"}},
     {{"the meter sends continuously ({1} bytes in {2} ms without a "
       "request): readings may be taken out of frame",
       "le multimètre émet sans arrêt ({1} octets en {2} ms sans requête) : "
       "les lectures peuvent être prises hors trame"},
      {"switch off the meter's continuous sending (see its manual), or check "
       "that the device on this port is the meter and not another one.",
       "coupez l'envoi continu du multimètre (voir sa notice), ou vérifiez "
       "que l'appareil sur ce port est bien le multimètre et pas un autre."},
      {"sends continuously ({1} bytes in {2} ms without a request)",
       "émet sans arrêt ({1} octets en {2} ms sans requête)"},
      flood_values},
     kNone,
     nullptr,
     kAddsNothing},
    {Cause::open_failed,
     ExitStatus::not_opened,
     {"#000000", false, {"port did not open", "port pas ouvert"}},
     // The advice is the port's own words, made from the failure as {2}.
     {{},
      {"{2}", "{2}"},
      {"cannot open: {1}", "ouverture impossible : {1}"},
      open_values},
     kNone,
     nullptr,
     kAddsNothing},
    {Cause::slow,
     ExitStatus::no_reading,
     {"#E69F00", true, {"reply still coming", "réponse encore en cours"}},
     {{"the meter answers too slowly: its last byte came at {1} ms, and the "
       "driver takes only what comes within 1000 ms",
       "le multimètre répond trop lentement : son dernier octet est arrivé à "
       "{1} ms, et le pilote ne prend que ce qui arrive dans les 1000 ms"},
      kAdviseTooSlow,
      {"too slow: {2} ({3}) within 1000 ms, the last at {1} ms; it gives "
       "wrong readings, not only 777",
       "trop lent : {2} ({3}) dans les 1000 ms, le dernier à {1} ms ; il "
       "donne des lectures fausses, pas seulement 777"},
      slow_values},
     kNone,
     slow_readings,
     kDecodeFaults},
    {Cause::other_reader,
     ExitStatus::no_reading,
     {"#56B4E9", true, {"another program reads", "un autre programme lit"}},
     {{"{1} has the port open too and takes the meter's bytes: the likely "
       "cause",
       "{1} a aussi ouvert le port et prend les octets du multimètre : la "
       "cause probable"},
      {"close {1}, then try again.", "fermez {1}, puis réessayez."},
      {"another program reads this port: {1}",
       "un autre programme lit ce port : {1}"},
      reader_values},
     kNone,
     nullptr,
     kDecodeFaults},
    {Cause::unmatched,
     ExitStatus::unmatched,
     {"#D55E00", true, {"reply not matched", "réponse non rattachée"}},
     {{"a reply came, but the probe cannot tell which request it answers: "
       "{1}; a meter later than the driver's 1000 ms sends each reply into "
       "the next reading",
       "une réponse est arrivée, mais la sonde ne peut pas dire à quelle "
       "requête elle répond : {1} ; un multimètre plus lent que les 1000 ms "
       "du pilote envoie chaque réponse dans la lecture suivante"},
      {"run the diagnosis again when no other program has just used the "
       "port; if it says the same, connect the meter directly, without a "
       "converter, network or radio link that delays its bytes.",
       "relancez le diagnostic quand aucun autre programme ne vient "
       "d'utiliser le port ; s'il dit la même chose, branchez le multimètre "
       "directement, sans convertisseur ni liaison réseau ou radio qui "
       "retarde ses octets."},
      {"cannot tell whose reply: {1}",
       "réponse de qui ? impossible à dire : {1}"},
      unmatched_values},
     kNone,
     nullptr,
     kAddsNothing},
    {Cause::echo,
     ExitStatus::not_a_reading,
     {"#009E73", true, {"request sent back", "requête renvoyée"}},
     {{"the line sends the request back: the reply begins with the request "
       "byte {1} (a loopback plug, or a half-duplex adapter that hears "
       "itself); the driver takes that byte as the reply's first",
       "la ligne renvoie la requête : la réponse commence par l'octet de "
       "requête {1} (une fiche de bouclage, ou un adaptateur semi-duplex qui "
       "s'entend lui-même) ; le pilote prend cet octet pour le premier de la "
       "réponse"},
      {"remove the loopback plug, or use an adapter that does not send back "
       "what it sends (a full-duplex one).",
       "retirez la fiche de bouclage, ou utilisez un adaptateur qui ne "
       "renvoie pas ce qu'il envoie (un adaptateur duplex intégral)."},
      {"the line sends the request back: {2}",
       "la ligne renvoie la requête : {2}"},
      echo_values},
     kNone,
     nullptr,
     kAddsNothing},
    {Cause::line_ended,
     ExitStatus::no_reading,
     {"#CC79A7", true, {"line ended", "ligne coupée"}},
     {{"the line ended after {1} ms, before the deadline: the adapter was "
       "unplugged or the port failed",
       "la ligne s'est interrompue après {1} ms, avant la fin du délai : "
       "l'adaptateur a été débranché ou le port est tombé en panne"},
      kAdvisePlugIn,
      {"the line ended after {1} ms: {2}; the adapter was unplugged or the "
       "port failed",
       "la ligne s'est interrompue après {1} ms : {2} ; l'adaptateur a été "
       "débranché ou le port est tombé en panne"},
      ended_values},
     {{"the line ended {1} ms after the request, past the deadline: the "
       "adapter was unplugged or the port failed",
       "la ligne s'est interrompue {1} ms après la requête, après la fin du "
       "délai : l'adaptateur a été débranché ou le port est tombé en panne"},
      kAdvisePlugIn,
      {"the line ended {1} ms after the request: {2}; the adapter was "
       "unplugged or the port failed",
       "la ligne s'est interrompue {1} ms après la requête : {2} ; "
       "l'adaptateur a été débranché ou le port est tombé en panne"},
      ended_late_values},
     nullptr,
     kDecodeFaults},
};
// Taken from the array itself, so an added row is counted without a change here.
constexpr size_t kCauseCount = sizeof kCauses / sizeof kCauses[0];

namespace {

// Runs at compile time. Two rows swapped, or one missing from the middle, put some cause at the
// wrong index and stop the build.
constexpr bool in_enum_order() {
  for (size_t i = 0; i < kCauseCount; ++i) {
    if (kCauses[i].cause != static_cast<Cause>(i)) return false;
  }
  return true;
}
// This alone would accept a table that lacks its last rows, as those present would still be in
// order; the size check after it covers that case.
static_assert(in_enum_order(), "one row per cause, in the enum's order");
// line_ended is the enum's last cause.
static_assert(std::size(kCauses) == static_cast<size_t>(Cause::line_ended) + 1,
              "a row for every cause");

}  // namespace

// Returns a reference to static storage, in the table or the fallback, so callers may keep it.
const CauseRow& cause_row(Cause cause) {
  // The index is unsigned, so a negative value cast to Cause becomes a very large one and fails
  // the same bounds test as a value past the end.
  const size_t index = static_cast<size_t>(cause);
  // A cause without a row says nothing: the tests of
  // every cause catch it.
  static constexpr CauseRow kNoRow = {Cause::open_failed,
                                      ExitStatus::not_a_reading,
                                      {"#999999", true, {}},
                                      kNone,
                                      kNone,
                                      nullptr,
                                      kAddsNothing};
  return index < kCauseCount ? kCauses[index] : kNoRow;
}

// The way back from a log's keyword to its row. The match is exact, and an unknown or empty
// keyword that no cause has gives nullptr, which the caller must test. A linear search is enough
// for a table this short.
const CauseRow* cause_of_keyword(std::string_view keyword) {
  for (const CauseRow& row : kCauses) {
    if (readings::csv_keyword(row.cause) == keyword) return &row;
  }
  return nullptr;
}

// The row must be that of the examined cause. With another cause's row, Variant::other could
// select a wording that does not apply, or the empty kNone.
const CauseWording& cause_wording(const CauseRow& row,
                                  const Examined& examined) {
  return examined.variant == Variant::other ? row.other : row.words;
}

// The status sits in the row beside the words, so a cause's exit code and its text are changed in
// one place. A value outside the table gives not_a_reading, from the fallback row.
ExitStatus exit_status(Cause cause) { return cause_row(cause).status; }

}  // namespace diagnosis
