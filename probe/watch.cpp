// Readings at an interval, on the terminal and in a CSV log.
#include <chrono>
#include <string>

#include "driver/port_settings.h"
#include "meter/meter.h"
#include "probe/console.h"
#include "probe/csv.h"
#include "probe/local_time.h"
#include "probe/log_file.h"
#include "probe/modes.h"
#include "probe/port_words.h"
#include "probe/ports.h"
#include "probe/reading_report.h"
#include "probe/reply_words.h"
#include "text/console.h"
#include "text/message.h"
#include "ucommw32/ucommw32.h"

namespace probe {

using text::fill;
using text::Language;
using text::Message;
using text::text;

namespace {

constexpr Message kCsvCannotOpen = {
    "tes2730-probe: cannot open {1} for appending: {2}",
    "tes2730-probe : impossible d'ouvrir {1} en ajout : {2}"};
constexpr Message kCsvCannotWrite = {
    "tes2730-probe: cannot write to {1}; stopped",
    "tes2730-probe : impossible d'écrire dans {1} ; arrêt"};

}  // namespace

int watch(const Options& options, Language language) {
  const ports::PortFacts facts = ports::describe(options.port);
  const std::string& device = facts.device;
  log_file::Handle log = log_file::kNoFile;
  if (!options.csv_path.empty()) {
    const log_file::Opened opened = log_file::open_for_append(options.csv_path);
    if (opened.file == log_file::kNoFile) {
      text::write_err(
          fill(text(language, kCsvCannotOpen),
               {options.csv_path,
                log_open_problem_words(
                    opened, ports::error_name(opened.system_code), language)}) +
          "\n");
      return 5;
    }
    log = opened.file;
    if (opened.empty && !log_file::append(log, kCsvHeader)) {
      text::write_err(
          fill(text(language, kCsvCannotWrite), {options.csv_path}) + "\n");
      log_file::close(log);
      return 5;
    }
  }
  ucommw32::set_port_mode(driver::kPortMode);
  ucommw32::set_port_name(options.port);

  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  int status = 0;
  for (uint64_t taken = 0; !options.count || taken < *options.count;) {
    if (console::interrupted()) break;
    const std::string time = iso8601(local_time_now());
    // The driver's own exchange; it reopens the port every time.
    meter::meter_read();
    const ucommw32::OpenFailure failure = ucommw32::port_open_failure();
    ucommw32::port_close();
    const std::string reply(meter::last_reply());
    const ReplyMeaning meaning = interpret_reply(reply);
    ++taken;

    if (log != log_file::kNoFile &&
        !log_file::append(log, csv_row(reading_row(time, device, reply, meaning,
                                                   language)))) {
      text::write_err(
          fill(text(language, kCsvCannotWrite), {options.csv_path}) + "\n");
      status = 5;
      break;
    }
    // meter_read opened the port itself; a port that did not open is told
    // apart from a silent meter.
    const std::string words =
        failure.kind == ucommw32::OpenFailureKind::none
            ? reading_words(meaning, reply, language)
            : fill(text(language, kCannotOpen),
                   {open_failure_words(failure,
                                       ports::error_name(failure.system_code),
                                       facts, {}, language)});
    const bool shown = text::write_out(time + "  " + words + "\n");
    // With nobody reading and no log, there is no one to watch for.
    if (!shown && log == log_file::kNoFile) break;

    if (options.count && taken >= *options.count) break;
    const auto next =
        start + std::chrono::milliseconds(taken * options.interval_ms);
    const auto now = Clock::now();
    if (next > now) {
      console::pause_ms(static_cast<uint32_t>(
          std::chrono::duration_cast<std::chrono::milliseconds>(next - now)
              .count()));
    }
  }
  log_file::close(log);
  return status;
}

}  // namespace probe
