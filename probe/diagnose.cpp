// The diagnosis of one port, in full or in one line.
#include <string>
#include <vector>

#include "diagnosis/cause.h"
#include "diagnosis/examine.h"
#include "diagnosis/port_words.h"
#include "diagnosis/reading_report.h"
#include "diagnosis/reply_words.h"
#include "meter/line_account.h"
#include "meter/line_judgement.h"
#include "meter/protocol.h"
#include "meter/range_words.h"
#include "meter/reply_meaning.h"
#include "meter/reply_timing.h"
#include "meter/timed_exchange.h"
#include "probe/modes.h"
#include "process/exit_status.h"
#include "process/process_layer.h"
#include "readings/log_status.h"
#include "text/console.h"
#include "text/language.h"
#include "text/message.h"
#include "text/visible.h"
#include "ucommw32/port_settings.h"

namespace probe {
namespace {

using text::CountedMessage;
using text::fill;
using text::fill_count;
using text::Language;
using text::Message;
using text::text;

// Each message holds the English text, then the French. fill() puts its arguments into {1}, {2}
// and so on by position, so both texts and the call must agree on what each number means.
constexpr Message kPort = {"Port: {1}", "Port : {1}"};
constexpr Message kDevice = {"  device: {1}", "  périphérique : {1}"};
constexpr Message kDetail = {"  also: {1}", "  aussi : {1}"};
constexpr Message kOpenOk = {"Open: ok, {1}", "Ouverture : ok, {1}"};
constexpr Message kOpenFailed = {"Open: failed: {1}",
                                 "Ouverture : échec : {1}"};
constexpr Message kExchange = {"Exchange: request byte {1} sent",
                               "Échange : octet de requête {1} envoyé"};
constexpr Message kByteAt = {"  {1} ms  {2}", "  {1} ms  {2}"};
constexpr Message kBytesIn = {"  {1} in {2} ms", "  {1} en {2} ms"};
// The singular pair comes first, then the plural. fill_count takes the count itself as {1}, so the
// arguments listed at the call start at {2}.
constexpr CountedMessage kAfterReply = {
    {"  {1} more byte came within {2} ms after the reply, without a request",
     "  {1} octet de plus est arrivé dans les {2} ms après la réponse, sans "
     "requête"},
    {"  {1} more bytes came within {2} ms after the reply, without a request",
     "  {1} octets de plus sont arrivés dans les {2} ms après la réponse, "
     "sans requête"}};
constexpr Message kLateBytes = {
    "  past the deadline: {1}, from {2} ms on, which the driver does not take",
    "  après le délai : {1}, à partir de {2} ms, que le pilote ne prend pas"};
constexpr Message kEndedLate = {
    "  past the deadline: nothing more; the line ended {1} ms after the "
    "request",
    "  après le délai : plus rien ; la ligne s'est interrompue {1} ms après "
    "la requête"};
constexpr Message kNothingLate = {"  past the deadline: nothing more in {1} ms",
                                  "  après le délai : plus rien en {1} ms"};
constexpr Message kSecondOwn = {
    "  the request again at once, to tell whose reply it was: a whole reply "
    "from {1} ms, so the first answered its own request",
    "  la requête à nouveau aussitôt, pour savoir de qui est la réponse : "
    "une réponse entière dès {1} ms, la première répondait donc à sa propre "
    "requête"};
// The words of kSecondOwn without its conclusion, for when the first reply is not judged to answer
// its own request or the request was asked once more.
constexpr Message kSecondHeard = {
    "  the request again at once, to tell whose reply it was: a whole reply "
    "from {1} ms",
    "  la requête à nouveau aussitôt, pour savoir de qui est la réponse : "
    "une réponse entière dès {1} ms"};
// The 1000 ms stands in the text itself, unlike the times that are filled in, so it does not
// follow a change of the deadline.
constexpr Message kSecondLate = {
    "  the request again at once, to tell whose reply it was: no whole reply "
    "within 1000 ms",
    "  la requête à nouveau aussitôt, pour savoir de qui est la réponse : "
    "pas de réponse entière dans les 1000 ms"};
constexpr Message kSecondEnded = {
    "  the request again at once, to tell whose reply it was:",
    "  la requête à nouveau aussitôt, pour savoir de qui est la réponse :"};
constexpr Message kFirstHeard = {
    "  first request: a whole reply from {1} ms ({2})",
    "  première requête : une réponse entière dès {1} ms ({2})"};
constexpr Message kFirstLate = {
    "  first request: a whole reply from {1} ms ({2}), past the deadline",
    "  première requête : une réponse entière dès {1} ms ({2}), après le "
    "délai"};
// The driver's receive begins as the request has gone out: its end, not
// 1000 ms after the request, parts the bytes it takes.
constexpr Message kFirstAstride = {
    "  first request: a whole reply from {1} ms ({2}), only {3} before the "
    "driver's receive ended, at {4} ms",
    "  première requête : une réponse entière dès {1} ms ({2}), seulement "
    "{3} avant la fin de la réception du pilote, à {4} ms"};
constexpr Message kFirstNothing = {
    "  first request: no whole reply",
    "  première requête : pas de réponse entière"};
constexpr CountedMessage kQuiet = {
    {"  then {1} byte more, and the line stayed quiet for {2} ms; the request "
     "again:",
     "  puis {1} octet de plus, et la ligne est restée calme {2} ms ; la "
     "requête à nouveau :"},
    {"  then {1} bytes more, and the line stayed quiet for {2} ms; the request "
     "again:",
     "  puis {1} octets de plus, et la ligne est restée calme {2} ms ; la "
     "requête à nouveau :"}};
constexpr CountedMessage kQuietEnded = {
    {"  then {1} byte more, and the line ended; the request again:",
     "  puis {1} octet de plus, et la ligne s'est interrompue ; la requête à "
     "nouveau :"},
    {"  then {1} bytes more, and the line ended; the request again:",
     "  puis {1} octets de plus, et la ligne s'est interrompue ; la requête "
     "à nouveau :"}};
constexpr CountedMessage kNotQuiet = {
    {"  then {1} byte more: the line never stayed quiet for {2} ms",
     "  puis {1} octet de plus : la ligne n'est jamais restée calme {2} ms"},
    {"  then {1} bytes more: the line never stayed quiet for {2} ms",
     "  puis {1} octets de plus : la ligne n'est jamais restée calme {2} "
     "ms"}};
// The meter answers one request at a time, in order: a frame that every
// explanation of the line gives to another request is not this one's.
constexpr CountedMessage kOtherReplies = {
    {"  {1} frame heard answers another request, in every explanation of "
     "the line by the meter's rules (one request at a time, in order)",
     "  {1} trame reçue répond à une autre requête, dans toute explication "
     "de la ligne par les règles du multimètre (une requête à la fois, dans "
     "l'ordre)"},
    {"  {1} frames heard answer other requests, in every explanation of the "
     "line by the meter's rules (one request at a time, in order)",
     "  {1} trames reçues répondent à d'autres requêtes, dans toute "
     "explication de la ligne par les règles du multimètre (une requête à "
     "la fois, dans l'ordre)"}};
constexpr Message kMeaning = {"Meaning:", "Signification :"};
constexpr Message kRangeCode = {"  range code {1} (0x{2}): {3}",
                                "  code de calibre {1} (0x{2}) : {3}"};
constexpr Message kDisplay = {"  display: {1}", "  affichage : {1}"};
constexpr Message kDecodedAs = {"  the driver decodes it as: {1}",
                                "  le pilote décode la réponse ainsi : {1}"};
constexpr Message kAnswers = {"What the driver answers:",
                              "Ce que le pilote répond :"};
constexpr Message kToDo = {"What to do: {1}", "Que faire : {1}"};
constexpr Message kBriefSeparator = {": ", " : "};

void say(const std::string& line) { text::write_out(line + "\n"); }

// The bytes that came after a whole reply without a request, when any
// did.
void say_after(uint32_t bytes, uint32_t ms, Language language) {
  if (bytes == 0) return;
  say(fill_count(language, kAfterReply, bytes, {std::to_string(ms)}));
}

// Lists the reply the account settled on: a line per byte with its arrival time, then the total,
// then what came unasked behind it, then at most one line about the time past the deadline.
// arrival_ms must hold a time for each of the bytes, as both are read with the same index.
void say_replies(const meter::LineAccount& account, Language language) {
  const meter::Asked& reply = account.reply;
  for (size_t i = 0; i < reply.bytes.size(); ++i) {
    say(fill(text(language, kByteAt),
             {std::to_string(reply.arrival_ms[i]),
              meter::hex_bytes(reply.bytes.substr(i, 1))}));
  }
  say(fill(text(language, kBytesIn),
           {diagnosis::bytes_of_five(reply.bytes.size(), language),
            std::to_string(reply.total_ms)}));
  say_after(reply.after_bytes, reply.after_ms, language);
  // The order of the tests decides: late bytes are reported even when late_ended is set as well,
  // an ended line comes before plain silence, and nothing is said when the line was not listened
  // to past the deadline.
  if (!reply.late_bytes.empty()) {
    say(fill(text(language, kLateBytes),
             {diagnosis::bytes_of_five(reply.late_bytes.size(), language),
              std::to_string(reply.late_ms)}));
  } else if (account.late_ended) {
    say(fill(text(language, kEndedLate), {std::to_string(account.ended_ms)}));
  } else if (reply.listened_late) {
    say(fill(text(language, kNothingLate),
             {std::to_string(meter::kLateListenMs)}));
  }
}

// What the request again at once heard: a whole reply and when, or none
// in its deadline.
std::string second_words(const meter::Asked& second, bool own,
                         Language language) {
  if (second.bytes.size() != meter::kReplyBytes) {
    return std::string(text(language, kSecondLate));
  }
  const std::string ms = std::to_string(second.arrival_ms.front());
  return fill(text(language, own ? kSecondOwn : kSecondHeard), {ms});
}

// What the first request heard, when a later request's reply is the one
// taken, and how much of it the driver takes.
std::string first_heard_words(const meter::Asked& first, Language language) {
  uint32_t ms = 0;
  if (!meter::whole_reply_ms(first, ms)) {
    return std::string(text(language, kFirstNothing));
  }
  const size_t in_time = first.bytes.size();
  // The count of bytes in time picks the words: none is a late reply, all of them a reply heard, a
  // part one that the deadline cut. With 3 bytes in time and 2 late, kFirstAstride shows all five
  // in hex and "3 of 5 bytes" as {3}. Four arguments are passed in every case; kFirstLate and
  // kFirstHeard use just the first two.
  const Message& words = in_time == 0                   ? kFirstLate
                         : in_time < meter::kReplyBytes ? kFirstAstride
                                                        : kFirstHeard;
  return fill(
      text(language, words),
      {std::to_string(ms), meter::hex_bytes(first.bytes + first.late_bytes),
       diagnosis::bytes_of_five(in_time, language),
       std::to_string(first.total_ms)});
}

// Tells the exchange in the order it happened. Where the request was not asked again, the reply is
// listed first and a second request, if sent, is told after it. Where it was, or where
// second_ended is set, the first request's outcome leads in and the reply listed in full is the
// later one.
void say_exchange(const meter::TimedReply& reply, Language language) {
  const meter::LineAccount account = meter::line_account(reply);
  say(fill(text(language, kExchange), {meter::hex_bytes(meter::kRequest)}));
  if (account.asked_again || account.second_ended) {
    // What the first request heard, and what came behind it, then the
    // request again at once and the request asked again, whose reply is
    // the one the rest is about.
    say(first_heard_words(account.first, language));
    say_after(account.first.then_bytes, account.first.then_ms, language);
    if (account.second_ended) {
      say(text(language, kSecondEnded));
      say_replies(account, language);
      return;
    }
    if (account.second_sent) {
      // Passes false for own whatever the judgement says: the rest is about the reply to the
      // request asked again, so no conclusion is drawn here about the first.
      say(second_words(account.second, false, language));
    }
    // What came after the request again at once's reply, to the request
    // asked again.
    const uint32_t more = account.second.then_bytes;
    const std::string quiet = std::to_string(meter::kQuietLineMs);
    // Waiting for quiet has three outcomes. An ended line is tested first, so it is not told as
    // one that never went quiet. A line that never went quiet returns here, before any listing;
    // the other two go on to the replies that their closing colon announces.
    if (account.quiet_ended) {
      say(fill_count(language, kQuietEnded, more, {}));
    } else if (!account.line_quiet) {
      say(fill_count(language, kNotQuiet, more, {quiet}));
      return;
    } else {
      say(fill_count(language, kQuiet, more, {quiet}));
    }
    if (reply.judged.others > 0) {
      say(fill_count(language, kOtherReplies, reply.judged.others));
    }
  }
  say_replies(account, language);
  // Skipped when the request was asked again, since the branch above has already told of the
  // second request. The claim that the first reply answered its own request needs the judgement
  // Whose::own; any other gives the time alone.
  if (account.second_sent && !account.asked_again) {
    say(second_words(account.second, reply.judged.whose == meter::Whose::own,
                     language));
  }
}

// Prints range and value if the reply could be decoded, then the reasons and the note from
// on_its_way_words. These last two stand outside the test for decoding, so they can appear even
// when no range line was printed.
void say_meaning(const diagnosis::Examined& examined, Language language) {
  const meter::ReplyMeaning& meaning = examined.meaning;
  say(text(language, kMeaning));
  if (meaning.decoded) {
    // The code appears in decimal and in hex: 19 reads as 19 (0x13). The cast makes it a one-byte
    // string, the form hex_bytes takes.
    say(fill(text(language, kRangeCode),
             {std::to_string(meaning.code),
              meter::hex_bytes(std::string(1, static_cast<char>(meaning.code))),
              meter::range_in_words(meaning.code, language)}));
    // Only a complete reply is called the display; otherwise the same words are given as what the
    // driver makes of the bytes.
    say(fill(text(language, meaning.complete ? kDisplay : kDecodedAs),
             {diagnosis::display_words(meaning, language)}));
  }
  for (const std::string& reason :
       diagnosis::cause_reasons(examined, language)) {
    say("  " + reason);
  }
  const std::string on_its_way =
      diagnosis::on_its_way_words(examined, language);
  if (!on_its_way.empty()) say("  " + on_its_way);
}

// Prints what the driver answers for these bytes, in columns, and hands the answers back so that
// diagnose can pass them to true_777_words without working them out again.
std::vector<diagnosis::DriverAnswer> say_answers(const std::string& reply,
                                                 Language language) {
  say(text(language, kAnswers));
  const char separator = process::decimal_separator();
  const std::vector<diagnosis::DriverAnswer> answers =
      diagnosis::driver_answers(reply, separator);
  for (const diagnosis::DriverAnswer& answer : answers) {
    std::string line = "  " + answer.command;
    line.append(8 - answer.command.size(), ' ');
    line += answer.line;
    if (!answer.name.empty()) {
      // Puts the name 24 columns after the start of the answer: an answer of 10 characters gets 14
      // spaces. One of 24 or more gets a single space, which also keeps the unsigned subtraction
      // from going below zero.
      line.append(answer.line.size() < 24 ? 24 - answer.line.size() : 1, ' ');
      line += "\"" + answer.name + "\"";
    }
    say(line);
  }
  return answers;
}

}  // namespace

// Examines the port once, with a default plan, before the first line is printed; the rest puts
// that one result into words and returns the exit status of its cause.
int diagnose(const Options& options, Language language) {
  const diagnosis::Examined examined = diagnosis::examine(options.port, {});
  // The names come from the user's settings and the file system: any
  // control byte in them is shown, not obeyed.
  say(fill(text(language, kPort), {text::visible(options.port)}));
  std::string device = text::visible(examined.port.device);
  const std::string kind = diagnosis::port_kind_words(examined.port, language);
  if (!kind.empty()) device += " (" + kind + ")";
  say(fill(text(language, kDevice), {device}));
  for (const std::string& detail : examined.port.details) {
    say(fill(text(language, kDetail), {text::visible(detail)}));
  }
  // A port that did not open has no exchange to tell, so exchange, meaning and answers are left
  // out; the advice and the exit status below serve both cases.
  if (examined.cause == readings::Cause::open_failed) {
    say(fill(text(language, kOpenFailed),
             {diagnosis::open_failure_words(
                 examined.failure, examined.failure_code, examined.port,
                 examined.why, language)}));
  } else {
    // The mode text the driver applies, as it applies it.
    say(fill(text(language, kOpenOk), {ucommw32::kPortMode}));
    say_exchange(examined.reply, language);
    say_meaning(examined, language);
    // Takes the bytes from line_account, as say_exchange does, so the answers are worked out from
    // the same reply that the account settled on.
    const std::vector<diagnosis::DriverAnswer> answers =
        say_answers(meter::line_account(examined.reply).reply.bytes, language);
    const std::string true_777 =
        diagnosis::true_777_words(examined, answers, language);
    if (!true_777.empty()) say("  " + true_777);
  }
  const std::string advice = diagnosis::cause_advice(examined, language);
  if (!advice.empty()) say(fill(text(language, kToDo), {advice}));
  return process::status_code(diagnosis::exit_status(examined.cause));
}

// Gives the list as "A", "B". Every name keeps its quotes, so an empty one shows as "", while an
// empty list gives an empty text.
std::string quoted_names(const std::vector<std::string>& names) {
  std::string quoted;
  for (const std::string& name : names) {
    quoted += (quoted.empty() ? "\"" : ", \"") + text::visible(name) + "\"";
  }
  return quoted;
}

// Builds a line such as "meter" = /dev/ttyUSB0 (kind): words. Several names can stand for the one
// port examined. The device is left out when it equals examined.name, compared as raw text before
// control bytes are made visible.
std::string brief_line(const diagnosis::Examined& examined,
                       const std::vector<std::string>& names,
                       Language language) {
  std::string line = quoted_names(names);
  if (examined.port.device != examined.name) {
    line += " = " + text::visible(examined.port.device);
  }
  const std::string kind = diagnosis::port_kind_words(examined.port, language);
  if (!kind.empty()) line += " (" + kind + ")";
  return line + text(language, kBriefSeparator) +
         diagnosis::reading_words(examined, language);
}

// Runs the same examination as diagnose and derives the status by the same rule, so a script can
// read either result alike; only the words are shorter, without the advice.
int brief(const Options& options, Language language) {
  const diagnosis::Examined examined = diagnosis::examine(options.port, {});
  say(brief_line(examined, {options.port}, language));
  return process::status_code(diagnosis::exit_status(examined.cause));
}

}  // namespace probe
