// How the platform opens a file by its UTF-8 path, for whole_file's reads
// and writes.
#ifndef LOG_FILE_WHOLE_FILE_OPEN_H_
#define LOG_FILE_WHOLE_FILE_OPEN_H_

#include <cstdio>
#include <string>

namespace whole_file {

/// fopen's file in fopen's mode; nullptr and errno on failure.
std::FILE* open_file(const std::string& path, const char* mode);

}  // namespace whole_file

#endif  // LOG_FILE_WHOLE_FILE_OPEN_H_
