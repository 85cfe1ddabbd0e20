// A file read or written whole, by its UTF-8 path, one file per platform:
// the log that --plot draws, the figure it writes.
#ifndef LOG_FILE_WHOLE_FILE_H_
#define LOG_FILE_WHOLE_FILE_H_

#include <optional>
#include <string>
#include <string_view>

namespace whole_file {

/// The file's bytes; nothing when it cannot be opened or read.
std::optional<std::string> read(const std::string& path);

/// The bytes as the file's whole content, created or emptied first; false
/// when it cannot be opened, written or closed.
bool write(const std::string& path, std::string_view bytes);

}  // namespace whole_file

#endif  // LOG_FILE_WHOLE_FILE_H_
