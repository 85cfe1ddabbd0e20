// A number the reader accepts is finite, is accepted again when written
// back with format_real, and reads back to the same double.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "channels/format_real.h"
#include "driver/number_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char separator = (data[0] & 1) != 0 ? ',' : '.';
  const std::string_view word(reinterpret_cast<const char*>(data) + 1,
                              size - 1);
  const driver::NumberResult result = driver::read_number(word, separator);
  if (result.status != driver::NumberStatus::ok) return 0;
  if (!std::isfinite(result.value)) std::abort();
  const driver::NumberResult back = driver::read_number(
      channels::format_real(result.value, separator), separator);
  if (back.status != driver::NumberStatus::ok) std::abort();
  if (back.value != result.value) std::abort();
  return 0;
}
