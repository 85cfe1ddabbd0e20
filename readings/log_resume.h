// What the log's writer (the watch) does with the file it is given,
// decided from the file's first and last bytes: the header on an empty
// file; rows after a log's header, in the file's own line ends (a
// spreadsheet saves a log back with LF and without its byte-order mark) and
// in the language of its rows; a cut last line closed first, so that the
// next row is a record of its own; a refusal, naming the difference, for
// what cannot take rows safely.
#ifndef READINGS_LOG_RESUME_H_
#define READINGS_LOG_RESUME_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "readings/log_form.h"
#include "text/language.h"

namespace readings {

enum class LogRefusal {
  none,
  other_form,      // the other form's header
  other_header,    // a first line that is not the header
  lone_cr,         // the header's line ends in a CR alone
  not_utf8,        // text in another character set (Windows-1252...)
  long_last_line,  // a last line longer than any row, and than the tail
};

struct LogResume {
  LogRefusal refusal = LogRefusal::none;
  bool header = false;  // the file is empty: the header goes first
  std::string_view line_end = "\r\n";  // of the file's lines, for the rows
  // The bytes of a character cut short at the end: no reader makes a
  // character of them, and a line end after them would not read as UTF-8.
  size_t cut_bytes = 0;
  bool close_quote = false;  // the last line ends inside a quoted field
  std::string completion;    // what ends the last line before the rows
  // The language of the latest row that names a range in words.
  std::optional<text::Language> language;
  // For other_header: the file's first line, and the first column (from 0)
  // that differs from the header.
  std::vector<std::string> first_line;
  size_t column = 0;
};

/// How many of the file's first and last bytes log_resume needs: a header
/// is some 60 bytes, a row about 100.
constexpr size_t kLogHeadBytes = 4096;
constexpr size_t kLogTailBytes = 1 << 20;

/// The decision for a file of this size whose first bytes are head and
/// last ones tail (the whole file when it is small). The rows of a log are
/// one line each, so that its last line starts a record.
LogResume log_resume(CsvForm form, uint64_t size, std::string_view head,
                     std::string_view tail);

}  // namespace readings

#endif  // READINGS_LOG_RESUME_H_
