// A file read or written whole, by its UTF-8 path, one file per platform:
// the log that --plot draws, the figure it writes.
#ifndef LOG_FILE_WHOLE_FILE_H_
#define LOG_FILE_WHOLE_FILE_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "log_file/log_file.h"

namespace whole_file {

struct Read {
  std::optional<std::string> bytes;  // nothing when it cannot be read
  log_file::Opened failure;          // why not; its file is never open
};

/// The file's bytes, or why they cannot be had: it cannot be opened, or
/// read (a folder on POSIX, a disk that fails).
Read read(const std::string& path);

/// The file's bytes handed over piece by piece, in order, until take()
/// returns false or the file ends; bytes stays empty. Why not, when the
/// file cannot be opened or read.
Read read_pieces(const std::string& path,
                 const std::function<bool(std::string_view piece)>& take);

/// At most limit bytes from the file's start (all of a smaller file).
Read read_head(const std::string& path, size_t limit);

struct Written {
  log_file::Opened open_failure;    // problem none when it opened
  log_file::Outcome write_failure;  // ok when every byte reached the file
  bool ok() const {
    return open_failure.problem == log_file::OpenProblem::none &&
           write_failure.ok();
  }
};

/// The bytes as the file's whole content, created or emptied first; why
/// not when it cannot be opened, written or closed.
Written write(const std::string& path, std::string_view bytes);

}  // namespace whole_file

#endif  // LOG_FILE_WHOLE_FILE_H_
