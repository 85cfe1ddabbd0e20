// A reading log opened to take rows, as every writer of one opens it (the
// probe's watch, the driver's record of the host's readings): under the
// file's lock, so that of two writers starting on one new file only one
// writes the header; the bytes of a character cut short removed and a cut
// last line closed, so that each row is a record of its own; the file's
// own form, line ends and rows' language kept (readings/log_resume.h).
#ifndef READINGS_LOG_APPEND_H_
#define READINGS_LOG_APPEND_H_

#include <optional>
#include <string>
#include <string_view>

#include "log_file/log_file.h"
#include "readings/log_form.h"
#include "readings/log_resume.h"
#include "text/language.h"

namespace readings {

struct OpenLog {
  /// kNoFile unless the log is ready for rows.
  log_file::Handle file = log_file::kNoFile;
  log_file::Opened opened;    // problem none when the file opened
  log_file::Outcome outcome;  // a lock, read or write that failed
  LogResume resume;           // refused: the file is left as it was
  CsvForm form = CsvForm::standard;
  std::string_view line_end = "\r\n";
  text::Language language = text::Language::en;  // of its rows
};

/// Opens the log at this UTF-8 path for rows of this form or, without one,
/// of the form the file has (a new file: the standard form); its rows go
/// in the language of the file's latest rows, else this one. Closed again
/// when it is refused or fails.
OpenLog open_log(const std::string& path, std::optional<CsvForm> form,
                 text::Language language);

/// Appends one row under the file's lock: whole, or not at all.
log_file::Outcome append_row(log_file::Handle file, std::string_view row);

}  // namespace readings

#endif  // READINGS_LOG_APPEND_H_
