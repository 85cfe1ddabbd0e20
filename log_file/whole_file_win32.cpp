#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>
#include <windows.h>

#include "log_file/whole_file_open.h"
#include "text/wide.h"

namespace whole_file {

// Windows takes a UTF-8 path only through its wide calls: the narrow ones
// read it in the ANSI code page, which cannot hold every name.
std::FILE* open_file(const std::string& path, const char* mode) {
  const std::u16string wide = text::utf16_from_utf8(path);
  const std::u16string wide_mode = text::utf16_from_utf8(mode);
  // nullptr and errno on failure.
  return _wfopen(reinterpret_cast<const wchar_t*>(wide.c_str()),
                 reinterpret_cast<const wchar_t*>(wide_mode.c_str()));
}

// The C runtime keeps the GetLastError code of its failed call in
// _doserrno, beside the errno it maps it to.
uint32_t last_error() { return static_cast<uint32_t>(_doserrno); }

log_file::OpenProblem read_problem_of(uint32_t code, const std::string& path) {
  return code == ERROR_FILE_NOT_FOUND ? log_file::OpenProblem::no_file
                                      : log_file::open_problem_of(code, path);
}

}  // namespace whole_file
