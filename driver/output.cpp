/*
 * Collects result lines in one process-wide buffer and keeps a failed write in the shared state
 * instead of returning it, so callers learn of it later through output_check or output_finish. The
 * state has no lock and serves one thread.
 */
#include "driver/output.h"

#include <string>

#include "channels/format_real.h"
#include "process/process_layer.h"

namespace driver {
namespace {

struct OutputState {
  bool opened = false;
  bool character_device = false;
  char buffer[kOutputBufferBytes];
  size_t used = 0;
  std::optional<process::WriteResult> failure;
};

OutputState output;

void open_if_needed() {
  if (output.opened) return;
  output.opened = true;
  output.character_device = process::stdout_is_character_device();
}

void flush() {
  if (output.used == 0) return;
  const process::WriteResult result =
      process::write_stdout(output.buffer, output.used);
  // Emptied even after a failed write: those bytes are not tried again, and put needs the room
  // back.
  output.used = 0;
  if (!result.ok && !output.failure) output.failure = result;
}

void put(std::string_view bytes) {
  while (!bytes.empty()) {
    const size_t room = kOutputBufferBytes - output.used;
    const size_t take = bytes.size() < room ? bytes.size() : room;
    bytes.copy(output.buffer + output.used, take);
    output.used += take;
    bytes.remove_prefix(take);
    // Flushing at exactly full keeps room above zero; otherwise take would be 0 and the loop would
    // never end. 300 bytes put into an empty buffer go out as 128 and 128, and 44 stay.
    if (output.used == kOutputBufferBytes) flush();
  }
}

}  // namespace

void write_line(std::string_view bytes) {
  open_if_needed();
  put(bytes);
  put("\r\n");
  if (output.character_device) flush();
}

void write_integer_line(int32_t value) { write_line(std::to_string(value)); }

void write_text_line(const char* text) { write_line(text); }

void write_real_line(double value, char decimal_separator) {
  write_line(channels::format_real(value, decimal_separator));
}

std::optional<Stop> output_check() {
  if (!output.failure) return std::nullopt;
  const process::WriteResult failure = *output.failure;
  output.failure.reset();  // the report itself gets its own attempt
  return output_stop(failure.code, failure.is_system_code);
}

bool output_finish() {
  open_if_needed();
  flush();
  return !output.failure;
}

}  // namespace driver
