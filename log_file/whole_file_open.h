// How the platform opens a file by its UTF-8 path, for whole_file's reads
// and writes, and how it names why a call failed.
#ifndef LOG_FILE_WHOLE_FILE_OPEN_H_
#define LOG_FILE_WHOLE_FILE_OPEN_H_

#include <cstdint>
#include <cstdio>
#include <string>

#include "log_file/log_file.h"

namespace whole_file {

/// fopen's file in fopen's mode; nullptr and errno on failure.
std::FILE* open_file(const std::string& path, const char* mode);

/// The system's code for the last failed call of the C runtime: errno, or
/// on Windows the GetLastError code beneath it, as error_name names it.
uint32_t last_error();

/// Why a file to read did not open: a missing name is the file's own
/// absence to a reader, where to a writer it is a missing folder.
log_file::OpenProblem read_problem_of(uint32_t code, const std::string& path);

}  // namespace whole_file

#endif  // LOG_FILE_WHOLE_FILE_OPEN_H_
