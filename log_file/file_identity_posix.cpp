#include <sys/stat.h>

#include "log_file/file_identity.h"

namespace log_file {
namespace {

FileIdentity identity_of(const struct stat& status) {
  return FileIdentity{static_cast<uint64_t>(status.st_dev),
                      static_cast<uint64_t>(status.st_ino),
                      S_ISREG(status.st_mode)};
}

}  // namespace

std::optional<FileIdentity> file_identity(const std::string& path) {
  struct stat status;
  // stat follows links; -1 and errno when nothing can be named there.
  if (stat(path.c_str(), &status) != 0) return std::nullopt;
  return identity_of(status);
}

std::optional<FileIdentity> standard_output_identity() {
  struct stat status;
  // -1 and errno for a closed descriptor.
  if (fstat(1, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return identity_of(status);
}

}  // namespace log_file
