// Which file a path names, one file per platform: two paths name the same
// file when their identities match, whatever their spelling or the links
// between them (so that --plot never writes its figure over its own log).
#ifndef LOG_FILE_FILE_IDENTITY_H_
#define LOG_FILE_FILE_IDENTITY_H_

#include <cstdint>
#include <optional>
#include <string>

namespace log_file {

/// The device and inode on POSIX; the volume's serial number and the file
/// index on Windows.
struct FileIdentity {
  uint64_t volume = 0;
  uint64_t index = 0;
  // A plain file, which can be read without waiting on another program
  // (not a pipe, a device or a folder); no part of the identity.
  bool plain = false;
  bool operator==(const FileIdentity& other) const {
    return volume == other.volume && index == other.index;
  }
};

/// The identity of the file at this UTF-8 path, symbolic links followed;
/// nothing when no file is there or the system will not say.
std::optional<FileIdentity> file_identity(const std::string& path);

/// The identity of the file standard output goes to; nothing for a
/// terminal, a pipe or a closed one, which no log can be.
std::optional<FileIdentity> standard_output_identity();

}  // namespace log_file

#endif  // LOG_FILE_FILE_IDENTITY_H_
