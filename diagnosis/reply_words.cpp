/*
 * Turns one examined exchange with the meter into English or French sentences: a list of reasons,
 * a piece of advice, or a single line. The exchange's cause selects a table row, the row a
 * wording, and said() puts the exchange's values into it. Small helpers then add what the cause
 * alone does not tell, such as bytes that came early or a last byte near the deadline; they return
 * an empty string when they have nothing to say. No state is kept between calls.
 */
#include "diagnosis/reply_words.h"

#include <array>

#include "diagnosis/cause_table.h"
#include "diagnosis/port_words.h"
#include "meter/protocol.h"
#include "meter/range_table.h"
#include "meter/range_words.h"
#include "meter/reply_timing.h"
#include "text/language.h"
#include "text/message.h"
#include "text/visible.h"

namespace diagnosis {
namespace {

using meter::ReplyMeaning;
using meter::TimedReply;
using readings::Cause;
using text::fill;
using text::Language;
using text::Message;
using text::text;

// What every cause may add to its own words.
constexpr Message kOrAnotherReader = {
    ", or another program is reading this "
    "port",
    ", ou un autre programme lit ce port"};
// Starts with a space because it is appended to the cause's own advice.
constexpr Message kAdviseCloseReaders = {
    " Close any other program that may read this port (a serial terminal "
    "left running, say).",
    " Fermez tout autre programme qui pourrait lire ce port (un terminal "
    "série resté ouvert, notamment)."};
constexpr Message kBeforeRequest = {
    "bytes came before the request ({1} in {2} ms): an earlier request's "
    "late reply, or a meter that sends on its own",
    "des octets sont arrivés avant la requête ({1} en {2} ms) : la réponse "
    "tardive d'une requête précédente, ou un multimètre qui envoie de "
    "lui-même"};
// Leads each note of the one-line form; French typography wants a space before the semicolon.
constexpr Message kThenBefore = {"; ", " ; "};
constexpr Message kUnknownCode = {
    "range code {1} is not one of this meter's",
    "le code de calibre {1} n'est pas un de ceux de ce multimètre"};
constexpr Message kBadDigit = {"a digit of the display is above 9",
                               "un chiffre de l'affichage dépasse 9"};
constexpr Message kTrue777 = {
    "{1} = 777 here is a true reading, not the driver's \"no value\"",
    "{1} = 777 est ici une vraie lecture, pas le « pas de valeur » du pilote"};
constexpr Message kOnItsWay = {
    "a reply to the request may still come, and the next program that reads "
    "this port may take it",
    "une réponse à la requête peut encore arriver, et le prochain programme "
    "qui lit ce port peut la prendre"};

constexpr Message kNearDeadline = {
    "its last byte came {1} ms after the request, close to the driver's "
    "1000 ms: a busy PC will miss some readings",
    "son dernier octet est arrivé {1} ms après la requête, près des "
    "1000 ms du pilote : un PC occupé manquera des lectures"};

// Only the French differs between the two forms: "1 octet sur 5", "3 octets sur 5".
constexpr text::CountedMessage kBytesOfFive = {
    {"{1} of 5 bytes", "{1} octet sur 5"},
    {"{1} of 5 bytes", "{1} octets sur 5"}};

// A missing or short reply may be another program's doing when the system
// does not show them all.
bool reader_unseen(const CauseRow& row, const Examined& examined) {
  // The row's flag bit says that another reader could explain this cause; all_seen rules that out.
  // Reasons, one-line text and advice share this test, so they agree.
  return (row.adds & kUnseenReader) != 0 && !examined.readers.all_seen;
}

// A good reading near the deadline: in time here, but not on a busy PC.
std::string near_deadline_words(const Examined& examined, Language language) {
  const meter::Asked reply = meter::line_account(examined.reply).reply;
  // back() below needs at least one arrival, so it is read only after both tests pass. Any cause
  // but ok gets no remark, however late its last byte.
  if (examined.cause != Cause::ok || !meter::near_deadline(reply)) {
    return "";
  }
  return fill(text(language, kNearDeadline),
              {std::to_string(reply.arrival_ms.back())});
}

// The bytes that came before the request; "" when none did.
std::string before_words(const TimedReply& reply, Language language) {
  const meter::LineAccount account = meter::line_account(reply);
  if (account.before_bytes == 0) return "";
  return fill(text(language, kBeforeRequest),
              {std::to_string(account.before_bytes),
               std::to_string(account.before_ms)});
}

// A message of the cause's wording with the exchange's values; "" for none.
std::string said(const Message& message, const CauseWording& words,
                 const Examined& examined, Language language) {
  // An empty message stops here, before the values are computed. A wording without a values
  // function is returned unfilled; otherwise all three values are offered, as {1} to {3}.
  if (text::says_nothing(message)) return "";
  if (words.values == nullptr) return text(language, message);
  const std::array<std::string, 3> values = words.values(examined, language);
  return fill(text(language, message), {values[0], values[1], values[2]});
}

// The cause in one line, without what came before the request.
std::string cause_words(const Examined& examined, Language language) {
  const CauseRow& row = cause_row(examined.cause);
  const CauseWording& words = cause_wording(row, examined);
  std::string line = said(words.line, words, examined, language);
  if (reader_unseen(row, examined)) line += text(language, kOrAnotherReader);
  return line;
}

}  // namespace

std::string bytes_of_five(size_t count, Language language) {
  return text::fill_count(language, kBytesOfFive, count);
}

std::string display_words(const ReplyMeaning& meaning, Language language) {
  std::string shown = text::number_in_prose(meaning.display, language);
  // The unit and its space go in together, so a code without a unit leaves no trailing space.
  const std::string unit = meter::display_unit(meaning.code);
  if (!unit.empty()) shown += " " + unit;
  return shown;
}

// The order is fixed: early bytes, the cause itself, the row's own additions, the near-deadline
// remark, then decode faults.
std::vector<std::string> cause_reasons(const Examined& examined,
                                       Language language) {
  const CauseRow& row = cause_row(examined.cause);
  const CauseWording& words = cause_wording(row, examined);
  const ReplyMeaning& meaning = examined.meaning;
  std::vector<std::string> reasons;
  // A cause without a reason yields an empty list, so early bytes or a near deadline go
  // unmentioned here too.
  if (text::says_nothing(words.reason)) return reasons;
  const std::string before = before_words(examined.reply, language);
  if (!before.empty()) reasons.push_back(before);
  std::string reason = said(words.reason, words, examined, language);
  if (reader_unseen(row, examined)) reason += text(language, kOrAnotherReader);
  reasons.push_back(reason);
  // The row's hook receives the list once the main reason is in it; a null pointer means no hook.
  if (row.more != nullptr) row.more(examined, language, reasons);
  const std::string near = near_deadline_words(examined, language);
  if (!near.empty()) reasons.push_back(near);
  // Decode faults are listed only for rows that ask for them. Both may apply to one reply, and
  // neither is reported unless the reply decoded.
  if ((row.adds & kDecodeFaults) == 0) return reasons;
  if (meaning.decoded && !meaning.known_code) {
    reasons.push_back(
        fill(text(language, kUnknownCode), {std::to_string(meaning.code)}));
  }
  if (meaning.decoded && !meaning.decimal_digits) {
    reasons.push_back(text(language, kBadDigit));
  }
  return reasons;
}

std::string cause_advice(const Examined& examined, Language language) {
  const CauseRow& row = cause_row(examined.cause);
  const CauseWording& words = cause_wording(row, examined);
  std::string advice = said(words.advice, words, examined, language);
  if (reader_unseen(row, examined))
    advice += text(language, kAdviseCloseReaders);
  return advice;
}

// Plain concatenation works because the notes are either empty or begin with their own separator.
std::string reading_words(const Examined& examined, Language language) {
  return cause_words(examined, language) + reading_notes(examined, language);
}

// The notes run in this order: near deadline, reply still to come, early bytes.
std::string reading_notes(const Examined& examined, Language language) {
  std::string notes;
  const std::string near = near_deadline_words(examined, language);
  if (!near.empty()) notes += text(language, kThenBefore) + near;
  if (examined.reply.judged.on_its_way) {
    notes += text(language, kThenBefore);
    notes += text(language, kOnItsWay);
  }
  const std::string before = before_words(examined.reply, language);
  if (before.empty()) return notes;
  return notes + text(language, kThenBefore) + before;
}

std::string on_its_way_words(const Examined& examined, Language language) {
  // The sentence reading_notes uses, without its separator, so that it can stand alone.
  return examined.reply.judged.on_its_way ? text(language, kOnItsWay) : "";
}

// With "ea 0" and "ead 1" both served and both answering 777, the English result starts "ea 0, ead
// 1 = 777 here is a true reading". The line is compared as text, so it must be exactly 777.
std::string true_777_words(const Examined& examined,
                           const std::vector<DriverAnswer>& answers,
                           Language language) {
  if (examined.cause != Cause::ok) return "";
  std::string channels;
  for (const DriverAnswer& answer : answers) {
    // An empty cell answers 777 too: that one is "no value".
    if (!answer.served || answer.line != "777") continue;
    if (!channels.empty()) channels += ", ";
    channels += answer.command;
  }
  return channels.empty() ? "" : fill(text(language, kTrue777), {channels});
}

}  // namespace diagnosis
