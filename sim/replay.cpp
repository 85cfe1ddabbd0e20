#include "sim/replay.h"

#include "cli/errors.h"
#include "meter/reply_encoder.h"
#include "readings/log_read.h"
#include "sim/sim_options.h"
#include "text/message.h"

namespace sim {
namespace {

Faults silent() {
  Faults faults;
  faults.silent = true;
  return faults;
}
Faults delayed(int ms) {
  Faults faults;
  faults.delay_ms = ms;
  return faults;
}
Faults gaps(int ms) {
  Faults faults;
  faults.gap_ms = ms;
  return faults;
}
Faults flooding() {
  Faults faults;
  faults.flood = true;
  return faults;
}

}  // namespace

// The logged bytes are what came: a short reply's few, a HOLD's or an
// echo's own. A late reply comes half a second past the driver's second,
// within the probe's listening; a slow one's bytes 400 ms apart, so that the
// pace brings the next past the deadline. Another program reading the port,
// a reply whose request cannot be told and a line that ended mid-exchange
// are the line's doing, not the meter's: no meter alone makes them again,
// nor a port that did not open.
const StatusFault kStatusFaults[] = {
    {"ok", {}, Unplayed::none, false},
    {"no_reply", silent(), Unplayed::none, false},
    {"short", {}, Unplayed::none, false},
    {"late", delayed(1500), Unplayed::none, true},
    {"not_plausible", {}, Unplayed::none, false},
    {"hold", {}, Unplayed::none, false},
    {"flood", flooding(), Unplayed::none, false},
    {"open_failed", silent(), Unplayed::took_no_open, false},
    {"slow", gaps(400), Unplayed::none, false},
    {"echo", {}, Unplayed::none, false},
    {"other_reader", silent(), Unplayed::not_the_meter, false},
    {"unmatched", silent(), Unplayed::not_the_meter, false},
    {"line_ended", silent(), Unplayed::not_the_meter, false},
};
const size_t kStatusFaultCount = sizeof kStatusFaults / sizeof kStatusFaults[0];

const StatusFault* status_fault(std::string_view status) {
  for (const StatusFault& row : kStatusFaults) {
    if (status == row.status) return &row;
  }
  return nullptr;
}

std::optional<RowPlay> play_of_line(std::string_view line, bool* header) {
  // The log's own reader, a line at a time, so that each line is one row
  // or none, whatever the lines around it.
  const readings::Log log =
      readings::read_log(line.size() > kLineMax ? "-" : line);
  if (header != nullptr && log.header) *header = true;
  RowPlay play;
  play.answer.faults = silent();
  if (log.rows.empty()) {
    if (log.skipped == 0) return std::nullopt;  // empty, or the header
    play.unplayed = Unplayed::not_a_row;
    return play;
  }
  const readings::Row& row = log.rows.front();
  const StatusFault* fault = status_fault(log.statuses[row.status]);
  if (!fault) {
    play.unplayed = Unplayed::unknown_status;
  } else if (fault->unplayed != Unplayed::none) {
    play.unplayed = fault->unplayed;
  } else if (!row.reply_known) {
    play.unplayed = Unplayed::reply_unreadable;
  } else {
    std::string bytes(row.reply, row.reply_length);
    if (fault->stand_in && bytes.empty()) {
      bytes = meter::encode_reply(1, meter::Display{});
    }
    play.answer = {bytes, fault->faults};
  }
  return play;
}

void ReplayTally::add(std::string_view line) {
  ++lines;
  const std::optional<RowPlay> play = play_of_line(line, &header);
  if (!play) return;
  ++rows;
  const size_t why = static_cast<size_t>(play->unplayed);
  if (play->unplayed != Unplayed::none && unplayed[why]++ == 0) {
    first_line[why] = lines;
  }
}

bool ReplayTally::holds_log() const {
  return header || rows > unplayed[static_cast<size_t>(Unplayed::not_a_row)];
}

uint64_t ReplayTally::silent_rows() const {
  uint64_t silent = 0;
  for (size_t why = 1; why < kUnplayedCount; ++why) silent += unplayed[why];
  return silent;
}

namespace {

using text::CountedMessage;
using text::Language;
using text::Message;

// What each reason says: {1} the rows, {2} the first one's line, {3} the
// status keywords of the reason, from the table above.
struct UnplayedText {
  Unplayed unplayed;
  CountedMessage text;
};

constexpr UnplayedText kUnplayedTexts[] = {
    {Unplayed::not_a_row,
     {{"{1} line that is no whole row of a log (line {2})",
       "{1} ligne qui n'est pas une ligne entière d'un relevé (ligne {2})"},
      {"{1} lines that are no whole row of a log (the first: line {2})",
       "{1} lignes qui ne sont pas des lignes entières d'un relevé (la "
       "première : ligne {2})"}}},
    {Unplayed::took_no_open,
     {{"{1} row of {3} (line {2}): the port did not open, which no meter "
       "makes again",
       "{1} ligne {3} (ligne {2}) : le port ne s'est pas ouvert, ce "
       "qu'aucun multimètre ne refait"},
      {"{1} rows of {3} (the first: line {2}): the port did not open, which "
       "no meter makes again",
       "{1} lignes {3} (la première : ligne {2}) : le port ne s'est pas "
       "ouvert, ce qu'aucun multimètre ne refait"}}},
    {Unplayed::not_the_meter,
     {{"{1} row of {3} (line {2}): the line's doing, not the meter's",
       "{1} ligne {3} (ligne {2}) : le fait de la ligne, pas du multimètre"},
      {"{1} rows of {3} (the first: line {2}): the line's doing, not the "
       "meter's",
       "{1} lignes {3} (la première : ligne {2}) : le fait de la ligne, pas "
       "du multimètre"}}},
    {Unplayed::unknown_status,
     {{"{1} row whose status is no keyword of the probe's (line {2})",
       "{1} ligne dont l'état n'est pas un mot de la sonde (ligne {2})"},
      {"{1} rows whose status is no keyword of the probe's (the first: "
       "line {2})",
       "{1} lignes dont l'état n'est pas un mot de la sonde (la première : "
       "ligne {2})"}}},
    {Unplayed::reply_unreadable,
     {{"{1} row whose reply is no bytes in hexadecimal (line {2})",
       "{1} ligne dont la réponse n'est pas des octets en hexadécimal "
       "(ligne {2})"},
      {"{1} rows whose reply is no bytes in hexadecimal (the first: line "
       "{2})",
       "{1} lignes dont la réponse n'est pas des octets en hexadécimal (la "
       "première : ligne {2})"}}},
};
static_assert(sizeof kUnplayedTexts / sizeof kUnplayedTexts[0] ==
                  kUnplayedCount - 1,
              "a text for every reason a row is not played");

constexpr CountedMessage kSilentRows = {
    {"{1} row of {2} is answered by silence, not as logged, and still takes "
     "its open of the terminal:",
     "{1} ligne sur {2} reçoit le silence au lieu de sa réponse, et prend "
     "quand même son ouverture du terminal :"},
    {"{1} rows of {2} are answered by silence, not as logged, and still take "
     "their opens of the terminal:",
     "{1} lignes sur {2} reçoivent le silence au lieu de leur réponse, et "
     "prennent quand même leur ouverture du terminal :"}};

constexpr Message kNoLog = {
    "holds no reading log (neither its header nor one of its rows); give "
    "one that tes2730-probe --watch --csv wrote",
    "ne contient aucun relevé de lectures (ni son en-tête, ni une de ses "
    "lignes) ; donnez-en un écrit par tes2730-probe --watch --csv"};

// The status keywords that are not played for this reason.
std::string keywords_of(Unplayed unplayed) {
  std::string keywords;
  for (const StatusFault& row : kStatusFaults) {
    if (row.unplayed != unplayed) continue;
    if (!keywords.empty()) keywords += ", ";
    keywords += row.status;
  }
  return keywords;
}

}  // namespace

std::string unplayed_report(const ReplayTally& tally, std::string_view file,
                            Language language) {
  const uint64_t silent = tally.silent_rows();
  if (silent == 0) return "";
  std::string report =
      cli::error_line(kProgram.name, language,
                      {file, text::fill_count(language, kSilentRows, silent,
                                              {std::to_string(tally.rows)})});
  for (const UnplayedText& reason : kUnplayedTexts) {
    const size_t why = static_cast<size_t>(reason.unplayed);
    if (tally.unplayed[why] == 0) continue;
    report += "  " +
              text::fill_count(language, reason.text, tally.unplayed[why],
                               {std::to_string(tally.first_line[why]),
                                keywords_of(reason.unplayed)}) +
              "\n";
  }
  return report;
}

std::string no_log_text(Language language) {
  return text::text(language, kNoLog);
}

}  // namespace sim
