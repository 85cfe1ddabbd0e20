// Result lines on standard output.
//
// Lines go through a 128-byte buffer that is written out when full, after
// every line when standard output is a character device, and otherwise only
// at the end of the run (output_finish), so that a pipe receives the run's
// single line as the process ends. Bytes are written exactly as given, each
// line ended by CR LF.
#ifndef DRIVER_OUTPUT_H_
#define DRIVER_OUTPUT_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "driver/error_report.h"

namespace driver {

constexpr size_t kOutputBufferBytes = 128;

void write_integer_line(int32_t value);
void write_text_line(const char* text);
void write_real_line(double value, char decimal_separator);
/// Writes bytes and the line end (the error report goes this way).
void write_line(std::string_view bytes);

/// The output check: the stop for a write that failed since the last check.
std::optional<Stop> output_check();

/// Writes out what the buffer still holds; false when that write failed.
/// Nothing more can be written then, so there is no report: only the exit
/// status can tell the host that its line is lost.
bool output_finish();

}  // namespace driver

#endif  // DRIVER_OUTPUT_H_
