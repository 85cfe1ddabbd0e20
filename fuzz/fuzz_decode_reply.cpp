// Every decoded value is one that a 5-byte reply can encode: the display
// count D is at most 2665 (times 1000 for the frequency code), divided by
// 1, 10, 100 or 1000; never a negative zero; the range code is byte 2.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "meter/reply_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  const auto reading = meter::decode_reply(reply);
  if (size < 3) {
    if (reading) std::abort();
    return 0;
  }
  if (!reading) std::abort();
  if (reading->range_code != data[1]) std::abort();
  const double v = reading->value;
  if (!std::isfinite(v) || (v == 0 && std::signbit(v))) std::abort();
  const double limit = reading->range_code == 5 ? 2665000.0 : 2665.0;
  if (std::fabs(v) > limit) std::abort();
  if (reading->range_code == 5 && v < 0) std::abort();
  // The value times its divisor is a whole number.
  bool whole = false;
  for (double divisor : {1.0, 10.0, 100.0, 1000.0}) {
    const double count = v * divisor;
    if (std::fabs(count - std::nearbyint(count)) < 1e-6) whole = true;
  }
  if (!whole) std::abort();
  // Only bytes 2 to 4 matter.
  std::string changed(reply);
  changed[0] = static_cast<char>(~changed[0]);
  if (size >= 5) changed[4] = static_cast<char>(~changed[4]);
  const auto again = meter::decode_reply(changed);
  if (!again || again->value != v || again->range_code != reading->range_code) {
    std::abort();
  }
  return 0;
}
