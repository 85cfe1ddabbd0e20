// Over every decodable value, range code and channel: a name always exists
// (maybe empty), an integer channel answers 777 exactly where it has no
// value, and a real channel's answer is finite and within what the scale
// factors allow.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "driver/analog_inputs.h"
#include "meter/reply_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  int32_t channel;
  std::memcpy(&channel, data, sizeof channel);
  const std::string_view reply(reinterpret_cast<const char*>(data) + 4,
                               size - 4);
  const auto reading = meter::decode_reply(reply);
  if (!reading) return 0;
  const meter::RangeCode code = reading->range_code;
  const double v = reading->value;

  const char* integer_name = driver::integer_channel_name(code, channel);
  const char* real_name = driver::real_channel_name(code, channel);
  if (integer_name == nullptr || real_name == nullptr) std::abort();

  const int32_t integer = driver::integer_channel_value(code, channel, v);
  if ((channel < 0 || channel > 4) && integer != 777) std::abort();
  // round(v x 1000) + 32768 is the largest magnitude any cell can reach.
  if (std::abs(static_cast<int64_t>(integer)) > 2665000LL * 1000 + 32768)
    std::abort();

  const double real = driver::real_channel_value(code, channel, v);
  if (!std::isfinite(real)) std::abort();
  if ((channel < 0 || channel > 3) && real != 777.0) std::abort();
  if (std::fabs(real) > std::fabs(v) * 1000 + 2665000.0 * 10 + 32768 + 777)
    std::abort();
  return 0;
}
