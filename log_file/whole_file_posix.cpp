#include <cstdio>

#include "log_file/whole_file_open.h"

namespace whole_file {

// A path is bytes to the system: the UTF-8 path as it is.
std::FILE* open_file(const std::string& path, const char* mode) {
  return std::fopen(path.c_str(), mode);  // nullptr and errno on failure
}

}  // namespace whole_file
