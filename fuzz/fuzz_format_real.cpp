// format_real of any finite double is at most 18 significant digits in the
// documented layout, and reads back to the same double.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "channels/format_real.h"
#include "driver/number_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < sizeof(double) + 1) return 0;
  double x;
  std::memcpy(&x, data, sizeof x);
  const char separator = (data[sizeof x] & 1) != 0 ? ',' : '.';
  const std::string text = channels::format_real(x, separator);
  if (!std::isfinite(x)) return 0;
  int digits = 0;
  bool leading = true;
  for (char c : text) {
    if (c == 'E') break;
    if (c >= '1' && c <= '9') leading = false;
    if (c >= '0' && c <= '9' && !leading) ++digits;
    if (c == '+' || c == ' ' || (c == '.' && separator == ',')) std::abort();
  }
  if (digits > 18 && text.find('E') != std::string::npos) std::abort();
  const driver::NumberResult back = driver::read_number(text, separator);
  if (back.status != driver::NumberStatus::ok) std::abort();
  if (back.value != (x == 0 ? 0.0 : x)) std::abort();
  return 0;
}
