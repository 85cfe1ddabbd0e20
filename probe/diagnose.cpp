// The diagnosis of one port, in full or in one line.
#include <string>
#include <vector>

#include "driver/port_settings.h"
#include "meter/meter.h"
#include "meter/range_words.h"
#include "probe/console.h"
#include "probe/modes.h"
#include "probe/port_words.h"
#include "probe/ports.h"
#include "probe/reading_report.h"
#include "probe/reply_words.h"
#include "probe/texts.h"
#include "probe/timed_exchange.h"
#include "process/process_layer.h"
#include "text/console.h"
#include "text/visible.h"
#include "ucommw32/mode_text.h"
#include "ucommw32/ucommw32.h"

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
constexpr Message kLateByte = {
    "  a byte came at {1} ms, past the deadline: the driver does not take it",
    "  un octet est arrivé à {1} ms, après le délai : le pilote ne le prend "
    "pas"};
constexpr CountedMessage kWaitingAfter = {
    {"  {1} more byte was waiting after the reply",
     "  {1} octet de plus attendait après la réponse"},
    {"  {1} more bytes were waiting after the reply",
     "  {1} octets de plus attendaient après la réponse"}};
constexpr Message kMeaning = {"Meaning:", "Signification :"};
constexpr Message kRangeCode = {"  range code {1} (0x{2}): {3}",
                                "  code de calibre {1} (0x{2}) : {3}"};
constexpr Message kDisplay = {"  display: {1}", "  affichage : {1}"};
constexpr Message kDecodedAs = {"  the driver decodes it as: {1}",
                                "  le pilote décode la réponse ainsi : {1}"};
constexpr Message kPlausible = {
    "  a plausible reading: 5 bytes, a known range code, digits 0 to 9",
    "  une lecture plausible : 5 octets, un code de calibre connu, des "
    "chiffres de 0 à 9"};
constexpr Message kNotPlausible = {"  not a plausible reading from this meter:",
                                   "  pas une lecture plausible de ce "
                                   "multimètre :"};
constexpr Message kAnswers = {"What the driver answers:",
                              "Ce que le pilote répond :"};
constexpr Message kToDo = {"What to do: {1}", "Que faire : {1}"};
constexpr Message kBriefSeparator = {": ", " : "};

void say(const std::string& line) { text::write_out(line + "\n"); }

std::string line_settings(Language language) {
  constexpr Message kSettings = {"{1} baud, {2}, {3} data bits, {4}",
                                 "{1} bauds, {2}, {3} bits de données, {4}"};
  constexpr Message kNoParity = {"no parity", "sans parité"};
  constexpr Message kParity = {"parity {1}", "parité {1}"};
  constexpr Message kOneStop = {"1 stop bit", "1 bit d'arrêt"};
  constexpr Message kStops = {"{1} stop bits", "{1} bits d'arrêt"};
  const auto mode = ucommw32::parse_mode_text(driver::kPortMode);
  if (!mode) return "";
  const bool parity = mode->parity && *mode->parity != ucommw32::Parity::none;
  const bool one_stop =
      !mode->stop_bits || *mode->stop_bits == ucommw32::StopBits::one;
  return fill(text(language, kSettings),
              {std::to_string(mode->baud.value_or(0)),
               parity ? fill(text(language, kParity), {"?"})
                      : text(language, kNoParity),
               std::to_string(mode->data_bits.value_or(8)),
               one_stop ? text(language, kOneStop)
                        : fill(text(language, kStops), {"2"})});
}

// Sets the link up as the driver does, for the named port, and opens it.
ucommw32::OpenFailure open_as_the_driver(const std::string& name) {
  ucommw32::set_port_mode(driver::kPortMode);
  ucommw32::set_port_name(name);
  ucommw32::port_open();
  return ucommw32::port_open_failure();
}

}  // namespace

int diagnose(const Options& options, Language language) {
  const ports::PortFacts facts = ports::describe(options.port);
  // The names come from the user's settings and the file system: any
  // control byte in them is shown, not obeyed.
  say(fill(text(language, kPort), {text::visible(options.port)}));
  std::string device = text::visible(facts.device);
  const std::string kind = port_kind_words(facts, language);
  if (!kind.empty()) device += " (" + kind + ")";
  say(fill(text(language, kDevice), {device}));
  for (const std::string& detail : facts.details) {
    say(fill(text(language, kDetail), {text::visible(detail)}));
  }

  const ucommw32::OpenFailure failure = open_as_the_driver(options.port);
  if (failure.kind != ucommw32::OpenFailureKind::none) {
    const ports::FailureFacts why =
        ports::failure_facts(options.port, failure.kind);
    say(fill(
        text(language, kOpenFailed),
        {open_failure_words(failure, ports::error_name(failure.system_code),
                            facts, why, language)}));
    say(fill(text(language, kToDo),
             {open_failure_advice(failure, why, language)}));
    ucommw32::port_close();
    return 1;
  }
  say(fill(text(language, kOpenOk), {line_settings(language)}));

  const TimedReply reply = timed_exchange();
  ucommw32::port_close();
  say(fill(text(language, kExchange), {hex_bytes(meter::kRequest)}));
  for (size_t i = 0; i < reply.bytes.size(); ++i) {
    say(fill(text(language, kByteAt), {std::to_string(reply.arrival_ms[i]),
                                       hex_bytes(reply.bytes.substr(i, 1))}));
  }
  if (reply.late_ms != 0) {
    say(fill(text(language, kLateByte), {std::to_string(reply.late_ms)}));
  }
  say(fill(text(language, kBytesIn),
           {bytes_of_five(reply.bytes.size(), language),
            std::to_string(reply.total_ms)}));
  if (reply.waiting_after > 0) {
    say(fill_count(language, kWaitingAfter, reply.waiting_after));
  }

  const ReplyMeaning meaning = interpret_reply(reply.bytes);
  say(text(language, kMeaning));
  if (meaning.decoded) {
    say(fill(text(language, kRangeCode),
             {std::to_string(meaning.code),
              hex_bytes(std::string(1, static_cast<char>(meaning.code))),
              meter::range_in_words(meaning.code, language)}));
    say(fill(text(language, meaning.complete ? kDisplay : kDecodedAs),
             {display_words(meaning, language)}));
  }
  if (meaning.plausible) {
    say(text(language, kPlausible));
  } else {
    // HOLD comes from this meter; its reason says what it is.
    if (meaning.length == meter::kReplyBytes && !meaning.hold)
      say(text(language, kNotPlausible));
    for (const std::string& reason :
         implausibility_reasons(meaning, short_reply(reply), language)) {
      say("  " + reason);
    }
  }

  say(text(language, kAnswers));
  const char separator = process::decimal_separator();
  for (const DriverAnswer& answer : driver_answers(reply.bytes, separator)) {
    std::string line = "  " + answer.command;
    line.append(8 - answer.command.size(), ' ');
    line += answer.line;
    if (!answer.name.empty()) {
      line.append(answer.line.size() < 24 ? 24 - answer.line.size() : 1, ' ');
      line += "\"" + answer.name + "\"";
    }
    say(line);
  }
  const std::string advice = reply_advice(meaning, language);
  if (!advice.empty()) say(fill(text(language, kToDo), {advice}));
  return reply_status(meaning);
}

int brief(const Options& options, Language language) {
  const ports::PortFacts facts = ports::describe(options.port);
  // The port as given, quoted so that a name ending in ':' still reads
  // apart from what follows.
  std::string line = "\"" + text::visible(options.port) + "\"";
  if (facts.device != options.port) line += " = " + text::visible(facts.device);
  const std::string kind = port_kind_words(facts, language);
  if (!kind.empty()) line += " (" + kind + ")";
  line += text(language, kBriefSeparator);

  const ucommw32::OpenFailure failure = open_as_the_driver(options.port);
  if (failure.kind != ucommw32::OpenFailureKind::none) {
    ucommw32::port_close();
    const ports::FailureFacts why =
        ports::failure_facts(options.port, failure.kind);
    say(line + fill(text(language, kCannotOpen),
                    {open_failure_words(failure,
                                        ports::error_name(failure.system_code),
                                        facts, why, language)}));
    return 1;
  }
  // The driver's own exchange, exactly as a reading takes it.
  meter::meter_read();
  ucommw32::port_close();
  const ReplyMeaning meaning = interpret_reply(meter::last_reply());
  say(line + reading_words(meaning, meter::last_reply(), language));
  return reply_status(meaning);
}

}  // namespace probe
