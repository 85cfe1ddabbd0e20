/*
 * Builds the pieces of a record line as text; only record_line ends with a line end, so a result
 * of after_text or bytes_text can be its WHAT.
 */
#include "sim/record.h"

#include <cstdio>

namespace sim {

std::string record_line(std::string_view what, double ms) {
  char time[48];
  std::snprintf(time, sizeof time, " at %.3f ms\n", ms);
  return std::string(what) + time;
}

std::string after_text(std::string_view kind, double after_ms) {
  char after[48];
  std::snprintf(after, sizeof after, " after %.3f", after_ms);
  return std::string(kind) + after;
}

std::string bytes_text(std::string_view kind, std::string_view bytes) {
  std::string text(kind);
  for (const char byte : bytes) {
    char hex[4];
    // Through unsigned char, a byte of 0x80 or more is not sign-extended: CB prints as " CB", not
    // " FFFFFFCB".
    std::snprintf(hex, sizeof hex, " %02X", static_cast<unsigned char>(byte));
    text += hex;
  }
  return text;
}

}  // namespace sim
