// Readings at an interval, on the terminal and in a CSV log.
#include <chrono>
#include <optional>
#include <string>

#include "diagnosis/examine.h"
#include "diagnosis/reply_words.h"
#include "log_file/log_file.h"
#include "meter/line_judgement.h"
#include "meter/reply_meaning.h"
#include "meter/timed_exchange.h"
#include "probe/live_line.h"
#include "probe/log_words.h"
#include "probe/modes.h"
#include "probe/watch_pace.h"
#include "probe/watch_tally.h"
#include "process/error_name.h"
#include "process/exit_status.h"
#include "process/local_time.h"
#include "process/session.h"
#include "readings/log_append.h"
#include "readings/log_resume.h"
#include "readings/log_row.h"
#include "readings/log_status.h"
#include "text/console.h"
#include "text/language.h"
#include "text/message.h"
#include "text/visible.h"
#include "ucommw32/ports.h"
#include "ucommw32/ucommw32.h"

namespace probe {
namespace {

using text::fill;
using text::Language;
using text::Message;
using text::text;

constexpr Message kCsvCannotOpen = {
    "tes2730-probe: cannot open {1} for appending: {2}",
    "tes2730-probe : impossible d'ouvrir {1} en ajout : {2}"};
constexpr Message kCsvCannotWrite = {
    "tes2730-probe: cannot write to {1}: {2}; stopped",
    "tes2730-probe : impossible d'écrire dans {1} : {2} ; arrêt"};

void say_cannot_write(const Options& options, const log_file::Outcome& outcome,
                      Language language) {
  text::write_err(
      fill(text(language, kCsvCannotWrite),
           {text::visible(options.csv_path),
            log_write_problem_words(outcome.problem,
                                    process::error_name(outcome.system_code),
                                    language)}) +
      "\n");
}

// The log, open, and how its rows are written; file kNoFile when it did
// not open, was refused or could not be made ready (said on standard
// error).
readings::OpenLog open_log(const Options& options, Language language) {
  readings::OpenLog log =
      readings::open_log(options.csv_path, options.csv_form, language);
  const std::string path = text::visible(options.csv_path);
  if (log.opened.file == log_file::kNoFile) {
    text::write_err(
        fill(text(language, kCsvCannotOpen),
             {path, log_open_problem_words(
                        log.opened, process::error_name(log.opened.system_code),
                        language)}) +
        "\n");
  } else if (log.resume.refusal != readings::LogRefusal::none) {
    text::write_err(
        log_refusal_words(log.resume, options.csv_form, path, language) + "\n");
  } else if (!log.outcome.ok()) {
    say_cannot_write(options, log.outcome, language);
  } else {
    text::write_err(log_resume_words(log.resume, path, language));
  }
  return log;
}

// The line kept in place on a terminal: what is on screen now.
struct Live {
  bool on = false;  // standard output is a terminal
  bool blocks = false;
  int shown = 0;  // columns of the line on screen, 0 when none
  Trend trend;
};

// Ends the line kept in place, so that what follows (a message, the
// summary, the shell's prompt) starts on a fresh line.
void end_live_line(Live& live) {
  if (live.shown == 0) return;
  text::write_out("\n");
  live.shown = 0;
}

// A request to stop (Ctrl-C, a signal, the console closed) ends the wait
// in progress at once and sends no request after it; the reading it cut
// short is neither shown nor logged, and the summary follows. The other
// modes keep the system's default: the request ends the process, as it
// has nothing half-written to finish.
void stop_at_once() {
  process::session::start_up();
  ucommw32::set_stop_handle(process::session::stop_handle());
}

bool cut_short(const diagnosis::Examined& examined) {
  return meter::line_account(examined.reply).stopped;
}

}  // namespace

int watch(const Options& options, Language language) {
  // Before the log opens, so that a stop cannot cut its header short.
  stop_at_once();
  const std::string device = ucommw32::ports::describe(options.port).device;
  readings::OpenLog opened_log;
  if (!options.csv_path.empty()) {
    opened_log = open_log(options, language);
    if (opened_log.file == log_file::kNoFile)
      return process::status_code(process::ExitStatus::output_lost);
  }
  const log_file::Handle log = opened_log.file;
  using Clock = std::chrono::steady_clock;
  // The slots count from the first request, which comes after the first
  // reading's listening: from the start, the second reading would follow
  // the first sooner than the interval.
  const Clock::time_point start =
      Clock::now() + std::chrono::milliseconds(meter::kBeforeRequestMs);
  Tally tally;
  meter::LineMemory line;
  bool log_lost = false;
  Live live;
  {
    const text::OutTerminal out = text::out_terminal();
    live.on = out.terminal;
    live.blocks = out.blocks;
  }
  for (uint64_t slot = 0; !options.count || tally.readings < *options.count;) {
    if (process::session::stop_requested()) break;
    // The same exchange as every mode; it reopens the port every time. The
    // first one listens before its request, as a program that read the
    // meter just before may have left a late reply on its way; later ones
    // are handed what the last one left in doubt.
    const diagnosis::Examined examined = diagnosis::examine(
        options.port,
        {meter::Patience::listen_late,
         tally.readings == 0 ? meter::Prelude::listen_first
                             : meter::Prelude::listen_briefly,
         line,
         after_reply_listen_ms(options.interval_ms, meter::kAfterReplyMs)});
    if (cut_short(examined)) break;
    // A port that did not open leaves nothing known: what it had in doubt
    // is then of unknown fate, as another program's request would be.
    line = examined.cause == readings::Cause::open_failed
               ? meter::LineMemory{}
               : meter::line_after(examined.reply);
    // The reading's time is its request's: both clocks read together.
    const process::LocalTime time =
        process::local_time_now(meter::ms_since_request(examined.reply));
    const std::string reply = meter::line_account(examined.reply).reply.bytes;
    const meter::ReplyMeaning& meaning = examined.meaning;
    if (log != log_file::kNoFile) {
      // In the file's own line ends and language: one log, one language.
      const log_file::Outcome outcome = readings::append_row(
          log, readings::log_row(time, device, reply, meaning, examined.cause,
                                 options.csv_form, opened_log.language,
                                 opened_log.line_end));
      if (!outcome.ok()) {
        // Its row is not in the file: the summary does not count it.
        end_live_line(live);
        say_cannot_write(options, outcome, language);
        log_lost = true;
        break;
      }
    }
    count_reading(tally, meaning, examined.cause);
    const std::string words = diagnosis::reading_words(examined, language);
    bool written = false;
    if (live.on) {
      const bool good =
          examined.cause == readings::Cause::ok && meaning.plausible;
      trend_add(live.trend,
                good ? std::optional<double>(meaning.value) : std::nullopt,
                meaning.code);
      // The width asked each time: the window may have been resized.
      const std::string text_line =
          live_line(time_of_day(time), live.trend, tally.current,
                    live_reading(examined, language),
                    text::out_terminal().columns, live.blocks, language);
      written = text::write_out(redraw(text_line, live.shown));
      live.shown = written ? columns_of(text_line) : 0;
    } else {
      // A pipe or a file: one line per reading, as programs read them.
      written = text::write_out(readings::iso8601(time) + "  " + words + "\n");
    }
    // With nobody reading and no log, there is no one to watch for.
    if (!written && log == log_file::kNoFile) break;

    if (options.count && tally.readings >= *options.count) break;
    // Negative when the first port did not open, so never listened.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                             Clock::now() - start)
                             .count();
    slot = next_slot(slot, static_cast<uint64_t>(elapsed > 0 ? elapsed : 0),
                     options.interval_ms);
    const auto due =
        start + std::chrono::milliseconds(slot * options.interval_ms);
    const auto now = Clock::now();
    const uint64_t due_in_ms =
        due > now ? static_cast<uint64_t>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(
                            due - now)
                            .count())
                  : 0;
    const uint64_t wait_ms = wait_before_next_ms(
        due_in_ms, examined.cause != readings::Cause::open_failed);
    if (wait_ms > 0) {
      process::session::pause_ms(static_cast<uint32_t>(wait_ms));
    }
  }
  end_live_line(live);
  log_file::close(log);
  if (tally.readings > 0) text::write_err(tally_words(tally, language));
  return log_lost ? process::status_code(process::ExitStatus::output_lost)
                  : process::status_code(tally_status(tally));
}

}  // namespace probe
