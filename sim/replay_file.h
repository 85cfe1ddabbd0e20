// The log to play back, read a line at a time whatever its size: once to
// tally its rows before the meter starts, then a row for each open.
#ifndef SIM_REPLAY_FILE_H_
#define SIM_REPLAY_FILE_H_

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "sim/replay.h"

namespace sim {

class ReplayFile {
 public:
  ReplayFile() = default;
  ReplayFile(const ReplayFile&) = delete;
  ReplayFile& operator=(const ReplayFile&) = delete;
  ~ReplayFile();

  /// Opens the file, which must be one that can be read again from its
  /// start (no pipe); 0, or the errno of a failure.
  int open(const std::string& path);
  /// Reads it through into the tally, then goes back to its start; 0, or
  /// the errno of a failed read.
  int tally(ReplayTally& tally);
  /// The next row's play; nothing past the last, or once a read failed.
  std::optional<RowPlay> next_row();

 private:
  // The next line without its '\n' (the log's reader takes a CR before
  // it), at most kLineMax + 1 bytes of it;
  // false at the end, or once a read failed.
  bool next_line(std::string& line);

  std::FILE* file_ = nullptr;
  std::vector<char> buffer_;
  size_t at_ = 0;
  size_t end_ = 0;
  int error_ = 0;
};

}  // namespace sim

#endif  // SIM_REPLAY_FILE_H_
