// The whole-row file on Windows.
#include <windows.h>

#include "log_file/log_file.h"
#include "text/wide.h"

namespace log_file {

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

// The file's size; FALSE on failure, the reason in GetLastError.
bool size_of(HANDLE handle, uint64_t& size) {
  LARGE_INTEGER found = {};
  if (!GetFileSizeEx(handle, &found)) return false;
  size = static_cast<uint64_t>(found.QuadPart);
  return true;
}

// FALSE on failure, the reason in GetLastError.
bool move_to(HANDLE handle, uint64_t offset) {
  LARGE_INTEGER to = {};
  to.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(handle, to, nullptr, FILE_BEGIN) != 0;
}

}  // namespace

OpenProblem open_problem_of(uint32_t system_code, const std::string& path) {
  switch (system_code) {
    // A folder is refused as access denied too.
    case ERROR_ACCESS_DENIED:
      return is_folder(utf16_from_utf8(path)) ? OpenProblem::not_plain_file
                                              : OpenProblem::permission;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND: return OpenProblem::no_folder;
    // A spreadsheet that has the log open, or another watch.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return OpenProblem::in_use;
    default: return OpenProblem::other;
  }
}

Outcome write_outcome_of(uint32_t system_code) {
  Outcome outcome;
  outcome.system_code = system_code;
  switch (system_code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      outcome.problem = WriteProblem::disk_full;
      break;
    case ERROR_FILE_TOO_LARGE: outcome.problem = WriteProblem::too_large; break;
    default: outcome.problem = WriteProblem::other; break;
  }
  return outcome;
}

Opened open_for_append(const std::string& path) {
  Opened opened;
  const std::u16string wide = utf16_from_utf8(path);
  // Read and write, for the header and for cutting a failed row back
  // (SetEndOfFile needs write access, which moves no write to the end by
  // itself: append() does). Others may read the log meanwhile, and other
  // writers of rows (watches, the driver's runs) append under the lock; a
  // program that keeps writers out (a spreadsheet that has it open) keeps
  // this one out too. Nothing here waits on a pipe: a busy one fails at
  // once. INVALID_HANDLE_VALUE on failure, the reason in GetLastError.
  const HANDLE file = CreateFileW(
      reinterpret_cast<const wchar_t*>(wide.c_str()),
      GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    opened.problem = open_problem_of(error, path);
    opened.system_code = error;
    return opened;
  }
  // Only a disk file is a log. GetFileType answers FILE_TYPE_UNKNOWN on
  // failure.
  if (GetFileType(file) != FILE_TYPE_DISK) {
    opened.problem = OpenProblem::not_plain_file;
    CloseHandle(file);
    return opened;
  }
  opened.file = reinterpret_cast<Handle>(file);
  return opened;
}

namespace {

// Windows' locks are mandatory: a lock on the rows would fail a reader's
// read meanwhile. The writers lock one byte far past any log's end
// instead, which no reader reads.
OVERLAPPED lock_place() {
  OVERLAPPED place = {};
  place.Offset = 0;
  place.OffsetHigh = 0x7FFFFFFF;
  return place;
}

}  // namespace

Outcome lock(Handle file) {
  OVERLAPPED place = lock_place();
  // Waits until the other writer unlocks, or its process ends; FALSE on
  // failure, the reason in GetLastError.
  if (!LockFileEx(reinterpret_cast<HANDLE>(file), LOCKFILE_EXCLUSIVE_LOCK, 0, 1,
                  0, &place)) {
    return write_outcome_of(GetLastError());
  }
  return {};
}

void unlock(Handle file) {
  OVERLAPPED place = lock_place();
  // FALSE on failure: the lock ends with the handle anyway.
  UnlockFileEx(reinterpret_cast<HANDLE>(file), 0, 1, 0, &place);
}

namespace {

// Reads up to limit bytes from offset into text; false on failure, the
// reason in GetLastError.
bool read_at(HANDLE handle, uint64_t offset, size_t limit, std::string& text) {
  if (!move_to(handle, offset)) return false;
  text.resize(limit);
  size_t have = 0;
  while (have < limit) {
    DWORD got = 0;
    // FALSE on failure; TRUE with 0 bytes at the end.
    if (!ReadFile(handle, text.data() + have, static_cast<DWORD>(limit - have),
                  &got, nullptr)) {
      return false;
    }
    if (got == 0) break;
    have += got;
  }
  text.resize(have);
  return true;
}

}  // namespace

Contents contents(Handle file, size_t head_limit, size_t tail_limit) {
  const HANDLE handle = reinterpret_cast<HANDLE>(file);
  Contents found;
  if (!size_of(handle, found.size)) {
    found.outcome = write_outcome_of(GetLastError());
    return found;
  }
  const uint64_t tail_start =
      found.size > tail_limit ? found.size - tail_limit : 0;
  if (!read_at(handle, 0, head_limit, found.head) ||
      !read_at(handle, tail_start, static_cast<size_t>(found.size - tail_start),
               found.tail)) {
    found.outcome = write_outcome_of(GetLastError());
  }
  return found;
}

Outcome cut_back(Handle file, uint64_t size) {
  const HANDLE handle = reinterpret_cast<HANDLE>(file);
  // FALSE on failure, the reason in GetLastError.
  if (!move_to(handle, size) || !SetEndOfFile(handle)) {
    return write_outcome_of(GetLastError());
  }
  return {};
}

Outcome append(Handle file, std::string_view bytes) {
  const HANDLE handle = reinterpret_cast<HANDLE>(file);
  uint64_t start = 0;
  if (!size_of(handle, start) || !move_to(handle, start)) {
    return write_outcome_of(GetLastError());
  }
  Outcome outcome;
  while (!bytes.empty()) {
    DWORD written = 0;
    // FALSE on failure.
    if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()),
                   &written, nullptr)) {
      outcome = write_outcome_of(GetLastError());
      break;
    }
    if (written == 0) {
      outcome = write_outcome_of(ERROR_DISK_FULL);
      break;
    }
    bytes.remove_prefix(written);
  }
  // FALSE on failure.
  if (outcome.ok() && !FlushFileBuffers(handle)) {
    outcome = write_outcome_of(GetLastError());
  }
  // The part of the row that was written goes; FALSE on failure, when
  // what remains cannot be helped.
  if (!outcome.ok() && move_to(handle, start)) SetEndOfFile(handle);
  return outcome;
}

void close(Handle file) {
  if (file != kNoFile) CloseHandle(reinterpret_cast<HANDLE>(file));
}

}  // namespace log_file
