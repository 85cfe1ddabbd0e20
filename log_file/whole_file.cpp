#include "log_file/whole_file.h"

#include "log_file/whole_file_open.h"

namespace whole_file {
namespace {

log_file::Opened refused(log_file::OpenProblem problem, uint32_t code) {
  log_file::Opened opened;
  opened.problem = problem;
  opened.system_code = code;
  return opened;
}

}  // namespace

Read read_pieces(const std::string& path,
                 const std::function<bool(std::string_view piece)>& take) {
  Read out;
  std::FILE* file = open_file(path, "rb");
  if (file == nullptr) {
    const uint32_t code = last_error();
    out.failure = refused(read_problem_of(code, path), code);
    return out;
  }
  char buffer[1 << 16];
  size_t got;
  // fread returns less than asked at the end and on an error, which
  // ferror tells apart (a folder on POSIX: EISDIR).
  bool more = true;
  while (more && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    more = take(std::string_view(buffer, got));
  }
  const bool failed = std::ferror(file) != 0;
  const uint32_t code = failed ? last_error() : 0;
  std::fclose(file);
  if (failed) {
    out.failure = refused(log_file::open_problem_of(code, path), code);
    return out;
  }
  out.bytes.emplace();
  return out;
}

Read read(const std::string& path) {
  std::string bytes;
  Read out = read_pieces(path, [&](std::string_view piece) {
    bytes.append(piece);
    return true;
  });
  if (out.bytes) out.bytes = std::move(bytes);
  return out;
}

Read read_head(const std::string& path, size_t limit) {
  std::string bytes;
  Read out = read_pieces(path, [&](std::string_view piece) {
    bytes.append(piece.substr(0, limit - bytes.size()));
    return bytes.size() < limit;
  });
  if (out.bytes) out.bytes = std::move(bytes);
  return out;
}

Written write(const std::string& path, std::string_view bytes) {
  Written out;
  std::FILE* file = open_file(path, "wb");
  if (file == nullptr) {
    const uint32_t code = last_error();
    out.open_failure = refused(log_file::open_problem_of(code, path), code);
    return out;
  }
  // fwrite returns fewer items on an error; fclose EOF when the last
  // buffered bytes cannot be written (a full disk).
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  uint32_t code = written ? 0 : last_error();
  const bool closed = std::fclose(file) == 0;
  if (written && !closed) code = last_error();
  if (!written || !closed) out.write_failure = log_file::write_outcome_of(code);
  return out;
}

}  // namespace whole_file
