// The diagnosis of one port, in full or in one line.
#include <string>
#include <vector>

#include "driver/port_settings.h"
#include "meter/meter.h"
#include "meter/range_words.h"
#include "probe/examine.h"
#include "probe/exit_status.h"
#include "probe/modes.h"
#include "probe/port_words.h"
#include "probe/reading_report.h"
#include "probe/reply_words.h"
#include "probe/session.h"
#include "probe/texts.h"
#include "process/process_layer.h"
#include "text/console.h"
#include "text/visible.h"

namespace probe {
namespace {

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
constexpr Message kNothingLate = {"  past the deadline: nothing more in {1} ms",
                                  "  après le délai : plus rien en {1} ms"};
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

void say_exchange(const TimedReply& reply, Language language) {
  say(fill(text(language, kExchange), {hex_bytes(meter::kRequest)}));
  for (size_t i = 0; i < reply.bytes.size(); ++i) {
    say(fill(text(language, kByteAt), {std::to_string(reply.arrival_ms[i]),
                                       hex_bytes(reply.bytes.substr(i, 1))}));
  }
  say(fill(text(language, kBytesIn),
           {bytes_of_five(reply.bytes.size(), language),
            std::to_string(reply.total_ms)}));
  if (reply.after_bytes > 0) {
    say(fill_count(language, kAfterReply, reply.after_bytes,
                   {std::to_string(reply.after_ms)}));
  }
  if (reply.late_bytes > 0) {
    say(fill(text(language, kLateBytes),
             {bytes_of_five(reply.late_bytes, language),
              std::to_string(reply.late_ms)}));
  } else if (reply.listened_late) {
    say(fill(text(language, kNothingLate), {std::to_string(kLateListenMs)}));
  }
}

void say_meaning(const Examined& examined, Language language) {
  const ReplyMeaning& meaning = examined.meaning;
  say(text(language, kMeaning));
  if (meaning.decoded) {
    say(fill(text(language, kRangeCode),
             {std::to_string(meaning.code),
              hex_bytes(std::string(1, static_cast<char>(meaning.code))),
              meter::range_in_words(meaning.code, language)}));
    say(fill(text(language, meaning.complete ? kDisplay : kDecodedAs),
             {display_words(meaning, language)}));
  }
  for (const std::string& reason : cause_reasons(examined, language)) {
    say("  " + reason);
  }
}

std::vector<DriverAnswer> say_answers(const std::string& reply,
                                      Language language) {
  say(text(language, kAnswers));
  const char separator = process::decimal_separator();
  const std::vector<DriverAnswer> answers = driver_answers(reply, separator);
  for (const DriverAnswer& answer : answers) {
    std::string line = "  " + answer.command;
    line.append(8 - answer.command.size(), ' ');
    line += answer.line;
    if (!answer.name.empty()) {
      line.append(answer.line.size() < 24 ? 24 - answer.line.size() : 1, ' ');
      line += "\"" + answer.name + "\"";
    }
    say(line);
  }
  return answers;
}

}  // namespace

int diagnose(const Options& options, Language language) {
  const Examined examined =
      examine(options.port, Patience::listen_late, Prelude::listen_first);
  // The names come from the user's settings and the file system: any
  // control byte in them is shown, not obeyed.
  say(fill(text(language, kPort), {text::visible(options.port)}));
  std::string device = text::visible(examined.port.device);
  const std::string kind = port_kind_words(examined.port, language);
  if (!kind.empty()) device += " (" + kind + ")";
  say(fill(text(language, kDevice), {device}));
  for (const std::string& detail : examined.port.details) {
    say(fill(text(language, kDetail), {text::visible(detail)}));
  }
  if (examined.cause == Cause::open_failed) {
    say(fill(text(language, kOpenFailed),
             {open_failure_words(examined.failure, examined.failure_code,
                                 examined.port, examined.why, language)}));
  } else {
    // The mode text the driver applies, as it applies it.
    say(fill(text(language, kOpenOk), {driver::kPortMode}));
    say_exchange(examined.reply, language);
    say_meaning(examined, language);
    const std::vector<DriverAnswer> answers =
        say_answers(examined.reply.bytes, language);
    const std::string true_777 = true_777_words(examined, answers, language);
    if (!true_777.empty()) say("  " + true_777);
  }
  const std::string advice = cause_advice(examined, language);
  if (!advice.empty()) say(fill(text(language, kToDo), {advice}));
  return status_code(exit_status(examined.cause));
}

std::string quoted_names(const std::vector<std::string>& names) {
  std::string quoted;
  for (const std::string& name : names) {
    quoted += (quoted.empty() ? "\"" : ", \"") + text::visible(name) + "\"";
  }
  return quoted;
}

std::string brief_line(const Examined& examined,
                       const std::vector<std::string>& names,
                       Language language) {
  std::string line = quoted_names(names);
  if (examined.port.device != examined.name) {
    line += " = " + text::visible(examined.port.device);
  }
  const std::string kind = port_kind_words(examined.port, language);
  if (!kind.empty()) line += " (" + kind + ")";
  return line + text(language, kBriefSeparator) +
         reading_words(examined, language);
}

int brief(const Options& options, Language language) {
  const Examined examined =
      examine(options.port, Patience::listen_late, Prelude::listen_first);
  say(brief_line(examined, {options.port}, language));
  return status_code(exit_status(examined.cause));
}

}  // namespace probe
