/*
 * Opens a log under its lock, reads its two ends, lets log_resume decide whether and how rows may
 * follow, and carries out that decision before the lock is released. Rows are appended later, each
 * under a lock of its own, so the handle stays open but unlocked between them.
 */
#include "readings/log_append.h"

namespace readings {
namespace {

// What the file's first and last bytes say for a writer of this form, or
// of the file's own form when none is asked for.
LogResume resume_of(const log_file::Contents& found,
                    std::optional<CsvForm>& form) {
  const CsvForm asked = form.value_or(CsvForm::standard);
  LogResume resume = log_resume(asked, found.size, found.head, found.tail);
  // With no form asked for, standard was only a first try, so this one refusal leads to a second
  // try; an asked form keeps the refusal. Either way form ends up holding the form tried last.
  if (!form && resume.refusal == LogRefusal::other_form) {
    form = CsvForm::spreadsheet;
    return log_resume(*form, found.size, found.head, found.tail);
  }
  form = asked;
  return resume;
}

}  // namespace

OpenLog open_log(const std::string& path, std::optional<CsvForm> form,
                 text::Language language) {
  OpenLog log;
  log.language = language;
  log.opened = log_file::open_for_append(path);
  if (log.opened.file == log_file::kNoFile) return log;
  const log_file::Handle file = log.opened.file;
  log.outcome = log_file::lock(file);
  if (log.outcome.ok()) {
    const log_file::Contents found =
        log_file::contents(file, kLogHeadBytes, kLogTailBytes);
    log.outcome = found.outcome;
    if (log.outcome.ok()) log.resume = resume_of(found, form);
    log.form = form.value_or(CsvForm::standard);
    if (log.resume.refusal != LogRefusal::none) {
      log_file::unlock(file);
      log_file::close(file);
      return log;
    }
    if (log.outcome.ok() && log.resume.header) {
      log.outcome = log_file::append(file, csv_header(log.form));
    }
    // Cut before completing: the new length comes from the size read earlier, so 1000 bytes with 2
    // to cut become 998, and a completion appended first would be lost.
    if (log.outcome.ok() && log.resume.cut_bytes > 0) {
      log.outcome = log_file::cut_back(file, found.size - log.resume.cut_bytes);
    }
    if (log.outcome.ok() && !log.resume.completion.empty()) {
      log.outcome = log_file::append(file, log.resume.completion);
    }
    log_file::unlock(file);
  }
  if (!log.outcome.ok()) {
    log_file::close(file);
    return log;
  }
  // Set only here, so each earlier return leaves kNoFile.
  log.file = file;
  log.line_end = log.resume.line_end;
  log.language = log.resume.language.value_or(language);
  return log;
}

log_file::Outcome append_row(log_file::Handle file, std::string_view row) {
  log_file::Outcome outcome = log_file::lock(file);
  if (!outcome.ok()) return outcome;
  outcome = log_file::append(file, row);
  log_file::unlock(file);
  return outcome;
}

}  // namespace readings
