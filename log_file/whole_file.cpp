#include "log_file/whole_file.h"

#include "log_file/whole_file_open.h"

namespace whole_file {

std::optional<std::string> read(const std::string& path) {
  std::FILE* file = open_file(path, "rb");
  if (file == nullptr) return std::nullopt;
  std::string bytes;
  char buffer[1 << 16];
  size_t got;
  // fread returns less than asked at the end and on an error, which
  // ferror tells apart.
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.append(buffer, got);
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  return bytes;
}

bool write(const std::string& path, std::string_view bytes) {
  std::FILE* file = open_file(path, "wb");
  if (file == nullptr) return false;
  // fwrite returns fewer items on an error; fclose EOF when the last
  // buffered bytes cannot be written (a full disk).
  const bool written =
      std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace whole_file
