// The reading log's troubles in words: why it did not open, why a row could
// not be written, why a file is not appended to.
#ifndef PROBE_LOG_WORDS_H_
#define PROBE_LOG_WORDS_H_

#include <string>

#include "log_file/log_file.h"
#include "readings/log_form.h"
#include "readings/log_resume.h"
#include "text/language.h"
#include "text/message.h"

namespace probe {

/// Why the reading log did not open, as chosen: the reason, with the
/// system's name for its code when the system refused something.
text::Chosen log_open_problem_choice(const log_file::Opened& opened,
                                     const std::string& code_name);

/// Why the reading log did not open: "permission denied (EACCES)", ...
std::string log_open_problem_words(const log_file::Opened& opened,
                                   const std::string& code_name,
                                   text::Language language);

/// The reasons only a log file gives, with the system's name for its code
/// as {1} (kNotPlainFile: none, the system refused nothing).
extern const text::Message kNoFolder;
extern const text::Message kNoFile;
extern const text::Message kNotPlainFile;
extern const text::Message kNotPlainFileCode;
extern const text::Message kInUse;

/// "the disk is full (ENOSPC)", "the file has reached its size limit
/// (EFBIG)", "the system refused it (EIO)".
std::string log_write_problem_words(log_file::WriteProblem problem,
                                    const std::string& code_name,
                                    text::Language language);

/// Why the watch does not append to this file, with what to do; "" when
/// it does.
std::string log_refusal_words(const readings::LogResume& resume,
                              readings::CsvForm form, const std::string& path,
                              text::Language language);

/// What the watch did to the file before its rows, and in which language
/// they go, when that is not the user's: one line each, "" when nothing.
std::string log_resume_words(const readings::LogResume& resume,
                             const std::string& path, text::Language language);

}  // namespace probe

#endif  // PROBE_LOG_WORDS_H_
