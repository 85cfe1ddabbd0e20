/*
 * Turns the reading a run took into one log row, in two steps around the run. plan_record fixes
 * the path and the start time beforehand; record_reading afterwards asks the meter code for the
 * last reply, opens the log and appends. Neither reports failure to its caller: a log that does
 * not open, is refused or cannot be written ends in say_not_logged.
 */
#include "driver/reading_record.h"

#include "meter/exchange.h"
#include "meter/meter.h"
#include "meter/reply_meaning.h"
#include "process/error_name.h"
#include "process/process_layer.h"
#include "readings/log_append.h"
#include "readings/log_row.h"
#include "readings/log_status.h"
#include "text/console.h"
#include "text/language.h"
#include "text/message.h"
#include "text/visible.h"

namespace driver {
namespace {

using text::Message;

// {1} is the log's path and {2} one of the reasons below, already filled in.
constexpr Message kNotLogged = {
    "tes2730: this reading is not in the log {1} (TES2730_LOG): {2}",
    "tes2730 : cette lecture n'est pas dans le relev\u00E9 {1} (TES2730_LOG) : "
    "{2}"};
constexpr Message kCannotOpen = {
    "the file cannot be opened for appending ({1})",
    "le fichier ne s'ouvre pas en ajout ({1})"};
// Has no {1}, so the error name that say_not_logged passes for every reason does not appear;
// kNotALog works the same way and is given code 0.
constexpr Message kNotPlainFile = {"it is not a plain file",
                                   "ce n'est pas un fichier ordinaire"};
constexpr Message kNotALog = {
    "the file is not a reading log that rows can be added to",
    "le fichier n'est pas un relev\u00E9 auquel ajouter des lignes"};
constexpr Message kCannotWrite = {
    "the row cannot be written ({1})",
    "la ligne ne peut pas \u00EAtre \u00E9crite ({1})"};

// The one line that says why, in the user's language, with the system's
// name for its code (EACCES, ERROR_ACCESS_DENIED) that a reader can look up.
void say_not_logged(const std::string& path, const Message& why,
                    uint32_t code) {
  const text::Language language = text::user_language();
  // The inner fill completes the reason first, and its result then becomes {2} of the outer
  // sentence.
  text::write_err(text::fill(text::text(language, kNotLogged),
                             {text::visible(path),
                              text::fill(text::text(language, why),
                                         {process::error_name(code)})}) +
                  "\n");
}

// Why the log did not open: the system's refusal, or no plain file, which
// is refused before the system is asked.
const Message& open_reason(const log_file::Opened& opened) {
  return opened.problem == log_file::OpenProblem::not_plain_file ? kNotPlainFile
                                                                 : kCannotOpen;
}

}  // namespace

RecordPlan plan_record() {
  RecordPlan plan;
  plan.path = process::environment_text(kLogVariable);
  if (plan.path) plan.started = process::local_time_now();
  return plan;
}

void record_reading(const RecordPlan& plan) {
  // Without a path, started was never set, so this return must come before its use below.
  if (!plan.path || meter::readings_taken() == 0) return;
  const std::string_view reply = meter::last_reply();
  const meter::ReplyMeaning meaning = meter::interpret_reply(reply);
  const readings::Cause cause =
      readings::driver_cause(meter::port_opened(), meaning);

  const readings::OpenLog log =
      readings::open_log(*plan.path, std::nullopt, text::user_language());
  // Tested before the refusal, because with no file the reason lies in the opening itself.
  if (log.opened.file == log_file::kNoFile) {
    say_not_logged(*plan.path, open_reason(log.opened), log.opened.system_code);
    return;
  }
  if (log.resume.refusal != readings::LogRefusal::none) {
    say_not_logged(*plan.path, kNotALog, 0);
    return;
  }
  log_file::Outcome outcome = log.outcome;
  // The file can be open and the outcome already failed; then nothing is appended and the last
  // check reports it.
  if (outcome.ok()) {
    outcome = readings::append_row(
        log.file,
        readings::log_row(plan.started, meter::port_device(), reply, meaning,
                          cause, log.form, log.language, log.line_end));
    log_file::close(log.file);
  }
  if (!outcome.ok())
    say_not_logged(*plan.path, kCannotWrite, outcome.system_code);
}

}  // namespace driver
