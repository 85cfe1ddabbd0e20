#include <string.h>

#include "process/error_name.h"

namespace process {

std::string error_name(uint32_t code) {
  // strerrorname_np gives nullptr for a number that has no name.
  const char* name = strerrorname_np(static_cast<int>(code));
  return name != nullptr ? name : "errno " + std::to_string(code);
}

}  // namespace process
