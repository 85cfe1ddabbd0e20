// The virtual meter's record: one line on its standard output for each
// thing that happens on the line, each with the time it happened on the
// meter's monotonic clock, so that a test times the other side where it
// acts rather than around its process.
#ifndef SIM_RECORD_H_
#define SIM_RECORD_H_

#include <string>
#include <string_view>

namespace sim {

/// "WHAT at T ms", T in milliseconds to the microsecond, and a line end.
std::string record_line(std::string_view what, double ms);

/// "KIND after T": an open or close that came after T ms, for the meter
/// sees it only when it wakes.
std::string after_text(std::string_view kind, double after_ms);

/// "KIND XX XX ...": the bytes in hexadecimal after their kind.
std::string bytes_text(std::string_view kind, std::string_view bytes);

/// A flood's bytes are summed, one line at most this often.
constexpr double kFloodLineMs = 100.0;

}  // namespace sim

#endif  // SIM_RECORD_H_
