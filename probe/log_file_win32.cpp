// The CSV reading log on Windows.
#include <windows.h>

#include "probe/log_file.h"
#include "text/wide.h"

namespace probe::log_file {

using text::utf16_from_utf8;

namespace {

// Whether the path names a folder; GetFileAttributesW answers
// INVALID_FILE_ATTRIBUTES on failure.
bool is_folder(const std::u16string& wide) {
  const DWORD attributes =
      GetFileAttributesW(reinterpret_cast<const wchar_t*>(wide.c_str()));
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

OpenProblem problem_of(DWORD error, const std::u16string& wide) {
  switch (error) {
    // A folder is refused as access denied too.
    case ERROR_ACCESS_DENIED:
      return is_folder(wide) ? OpenProblem::not_plain_file
                             : OpenProblem::permission;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND: return OpenProblem::no_folder;
    default: return OpenProblem::other;
  }
}

}  // namespace

Opened open_for_append(const std::string& path) {
  Opened opened;
  const std::u16string wide = utf16_from_utf8(path);
  // FILE_APPEND_DATA alone: every write goes to the end. Others may read
  // the log meanwhile. INVALID_HANDLE_VALUE on failure, the reason in
  // GetLastError.
  const HANDLE file = CreateFileW(
      reinterpret_cast<const wchar_t*>(wide.c_str()), FILE_APPEND_DATA,
      FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    opened.problem = problem_of(error, wide);
    opened.system_code = error;
    return opened;
  }
  // Only a disk file is a log. GetFileType answers FILE_TYPE_UNKNOWN on
  // failure; GetFileSizeEx FALSE, the reason in GetLastError.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    opened.problem = OpenProblem::not_plain_file;
    CloseHandle(file);
    return opened;
  }
  LARGE_INTEGER size = {};
  if (!GetFileSizeEx(file, &size)) {
    opened.problem = OpenProblem::other;
    opened.system_code = GetLastError();
    CloseHandle(file);
    return opened;
  }
  opened.file = reinterpret_cast<Handle>(file);
  opened.empty = size.QuadPart == 0;
  return opened;
}

bool append(Handle file, std::string_view bytes) {
  const HANDLE handle = reinterpret_cast<HANDLE>(file);
  while (!bytes.empty()) {
    DWORD written = 0;
    // FALSE on failure.
    if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()),
                   &written, nullptr) ||
        written == 0) {
      return false;
    }
    bytes.remove_prefix(written);
  }
  return FlushFileBuffers(handle) != 0;  // FALSE on failure
}

void close(Handle file) {
  if (file != kNoFile) CloseHandle(reinterpret_cast<HANDLE>(file));
}

}  // namespace probe::log_file
