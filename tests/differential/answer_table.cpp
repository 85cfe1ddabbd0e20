// The driver's arithmetic and formatting on one large table, printed, so
// that the builds of every CPU can be compared byte for byte: every range
// code with random display words (digits above 9 among them), every value
// channel's integer, real and single-precision answer, and random number
// words read as the command line's arguments.
//
// answer_table [REPLIES_PER_CODE [WORDS [SEED]]] prints one line per answer.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "channels/analog_inputs.h"
#include "channels/rounding.h"
#include "channels/format_real.h"
#include "driver/number_reader.h"
#include "meter/reply_decoder.h"
#include "process/floating_point.h"

namespace {

uint64_t bits(double v) {
  uint64_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

void replies(std::mt19937_64& random, int per_code) {
  for (int code = 0; code <= 255; ++code) {
    for (int i = 0; i < per_code; ++i) {
      const auto word = static_cast<uint16_t>(random());
      const char reply[5] = {0, static_cast<char>(code),
                             static_cast<char>(word & 0xFF),
                             static_cast<char>(word >> 8), 0};
      const auto reading = meter::decode_reply(std::string_view(reply, 5));
      if (!reading) continue;
      std::printf("%02X %04X", code, word);
      for (int32_t c = 0; c < channels::kIntegerChannels; ++c) {
        std::printf(" %" PRId32, channels::integer_channel_value(
                                     reading->range_code, c, reading->value));
      }
      for (int32_t c = 0; c < channels::kRealChannels; ++c) {
        const double v = channels::real_channel_value(reading->range_code, c,
                                                      reading->value);
        std::printf(" %s %s", channels::format_real(v, '.').c_str(),
                    channels::format_real(static_cast<float>(v), ',').c_str());
      }
      std::printf("\n");
    }
  }
}

// A number word: digits around a separator and an exponent, often near a
// half or at the double range's ends.
std::string number_word(std::mt19937_64& random) {
  static constexpr const char* kTails[] = {"", "5", "49999999999999999999",
                                           "5000000000000000000001",
                                           "999999999999999999999"};
  std::string word;
  if (random() % 4 == 0) word += '-';
  word += std::to_string(random() % 100000);
  word += '.';
  word += kTails[random() % 5];
  word += std::to_string(random() % 1000);
  if (random() % 2 == 0) {
    word += 'e';
    word += std::to_string(static_cast<int>(random() % 700) - 350);
  }
  return word;
}

void numbers(std::mt19937_64& random, int count) {
  for (int i = 0; i < count; ++i) {
    const std::string word = number_word(random);
    const driver::NumberResult n = driver::read_number(word, '.');
    std::printf("%s %d", word.c_str(), static_cast<int>(n.status));
    if (n.status == driver::NumberStatus::ok) {
      const auto channel = channels::round_to_int32(n.value);
      const auto single = channels::round_to_single(n.value);
      std::printf(" %016" PRIx64 " %s %s %s", bits(n.value),
                  channels::format_real(n.value, '.').c_str(),
                  channel ? std::to_string(*channel).c_str() : "-",
                  single ? channels::format_real(*single, '.').c_str() : "-");
    }
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  process::init_floating_point();
  const int per_code = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int words = argc > 2 ? std::atoi(argv[2]) : 200000;
  std::mt19937_64 random(argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 2730);
  replies(random, per_code);
  numbers(random, words);
  return 0;
}
