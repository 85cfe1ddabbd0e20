#include <windows.h>

#include "log_file/file_identity.h"
#include "text/wide.h"

namespace log_file {
namespace {

std::optional<FileIdentity> identity_of(HANDLE file) {
  BY_HANDLE_FILE_INFORMATION info;
  // Zero on failure.
  if (!GetFileInformationByHandle(file, &info)) return std::nullopt;
  // FILE_TYPE_DISK for a file or a folder, the attributes tell which.
  const bool plain = GetFileType(file) == FILE_TYPE_DISK &&
                     !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  return FileIdentity{
      info.dwVolumeSerialNumber,
      (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
      plain};
}

}  // namespace

std::optional<FileIdentity> file_identity(const std::string& path) {
  const std::u16string wide = text::utf16_from_utf8(path);
  // No access asked, only the file's attributes: a file another program
  // holds open, even for writing, still tells who it is. Backup semantics
  // let a folder open too. INVALID_HANDLE_VALUE on failure.
  const HANDLE file = CreateFileW(
      reinterpret_cast<const wchar_t*>(wide.c_str()), FILE_READ_ATTRIBUTES,
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<FileIdentity> identity = identity_of(file);
  CloseHandle(file);
  return identity;
}

std::optional<FileIdentity> standard_output_identity() {
  // INVALID_HANDLE_VALUE on failure, null when the process has none.
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out == INVALID_HANDLE_VALUE || out == nullptr) return std::nullopt;
  // FILE_TYPE_DISK for a file; a console or a pipe is no log.
  if (GetFileType(out) != FILE_TYPE_DISK) return std::nullopt;
  return identity_of(out);
}

}  // namespace log_file
