// The reading log's troubles in words: why a row could not be written, why
// a file is not appended to.
#ifndef PROBE_LOG_WORDS_H_
#define PROBE_LOG_WORDS_H_

#include <string>

#include "log_file/log_file.h"
#include "probe/csv.h"
#include "probe/log_resume.h"
#include "text/language.h"

namespace probe {

/// "the disk is full (ENOSPC)", "the file has reached its size limit
/// (EFBIG)", "the system refused it (EIO)".
std::string log_write_problem_words(log_file::WriteProblem problem,
                                    const std::string& code_name,
                                    text::Language language);

/// Why the watch does not append to this file, with what to do; "" when
/// it does.
std::string log_refusal_words(const LogResume& resume, CsvForm form,
                              const std::string& path, text::Language language);

/// What the watch did to the file before its rows, and in which language
/// they go, when that is not the user's: one line each, "" when nothing.
std::string log_resume_words(const LogResume& resume, const std::string& path,
                             text::Language language);

}  // namespace probe

#endif  // PROBE_LOG_WORDS_H_
