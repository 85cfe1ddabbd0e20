#include <errno.h>

#include <cstdio>

#include "log_file/whole_file_open.h"

namespace whole_file {

// A path is bytes to the system: the UTF-8 path as it is.
std::FILE* open_file(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);  // nullptr and errno on failure
}

uint32_t last_error() { return static_cast<uint32_t>(errno); }

log_file::OpenProblem read_problem_of(uint32_t code, const std::string& path) {
  return code == ENOENT ? log_file::OpenProblem::no_file
                        : log_file::open_problem_of(code, path);
}

}  // namespace whole_file
