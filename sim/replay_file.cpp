#include "sim/replay_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sim {

ReplayFile::~ReplayFile() {
  if (file_ != nullptr) std::fclose(file_);  // EOF on failure: read only
}

int ReplayFile::open(const std::string& path) {
  errno = 0;
  // nullptr on failure, with errno.
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) return errno != 0 ? errno : EIO;
  // The log is read twice: a pipe, which cannot go back, is refused before
  // it is read at all. -1 on failure (ESPIPE), with errno.
  if (std::fseek(file_, 0, SEEK_SET) != 0) return errno != 0 ? errno : EIO;
  buffer_.resize(1 << 16);
  return 0;
}

bool ReplayFile::next_line(std::string& line) {
  line.clear();
  bool any = false;
  for (;;) {
    if (at_ == end_) {
      if (error_ != 0 || file_ == nullptr) return false;
      errno = 0;
      // Fewer bytes than asked at the end or on a failure, which ferror
      // tells; errno then says why (EISDIR for a folder).
      end_ = std::fread(buffer_.data(), 1, buffer_.size(), file_);
      at_ = 0;
      if (end_ == 0) {
        if (std::ferror(file_)) error_ = errno != 0 ? errno : EIO;
        return any && error_ == 0;
      }
    }
    any = true;
    const char* start = buffer_.data() + at_;
    const void* found = std::memchr(start, '\n', end_ - at_);
    const size_t length =
        found ? static_cast<size_t>(static_cast<const char*>(found) - start)
              : end_ - at_;
    // A line past kLineMax keeps one byte more, which is enough to tell.
    line.append(start, std::min(length, kLineMax + 1 - line.size()));
    at_ += length;
    if (found) {
      ++at_;
      return true;
    }
  }
}

int ReplayFile::tally(ReplayTally& tally) {
  std::string line;
  while (next_line(line)) tally.add(line);
  if (error_ != 0) return error_;
  // -1 on failure, with errno.
  if (std::fseek(file_, 0, SEEK_SET) != 0) return errno != 0 ? errno : EIO;
  at_ = end_ = 0;
  return 0;
}

std::optional<RowPlay> ReplayFile::next_row() {
  std::string line;
  while (next_line(line)) {
    if (std::optional<RowPlay> play = play_of_line(line)) return play;
  }
  return std::nullopt;
}

}  // namespace sim
