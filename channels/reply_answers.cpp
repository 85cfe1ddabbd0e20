#include "channels/reply_answers.h"

#include "channels/analog_inputs.h"
#include "channels/format_real.h"

namespace channels {
namespace {

// The channel operations' own steps on a reading: the cell, its name and
// whether it has a value. An absent reading answers as the operation does.
ReplyAnswer integer_answer(std::string_view word, int32_t channel,
                           const std::optional<meter::Reading>& reading) {
  ReplyAnswer answer{word, channel, std::to_string(no_reading)};
  if (!reading) return answer;
  const meter::RangeCode code = reading->range_code;
  answer.line =
      std::to_string(integer_channel_value(code, channel, reading->value));
  answer.name = integer_channel_name(code, channel);
  answer.served = integer_channel_scale(code, channel) != IntegerScale::no;
  return answer;
}

ReplyAnswer real_answer(std::string_view word, int32_t channel,
                        const std::optional<meter::Reading>& reading,
                        char decimal_separator) {
  ReplyAnswer answer{word, channel,
                     format_real(no_reading_real, decimal_separator)};
  if (!reading) return answer;
  const meter::RangeCode code = reading->range_code;
  answer.line = format_real(real_channel_value(code, channel, reading->value),
                            decimal_separator);
  answer.name = real_channel_name(code, channel);
  answer.served = real_channel_scale(code, channel) != RealScale::no;
  return answer;
}

}  // namespace

std::vector<ReplyAnswer> reply_answers(std::string_view reply,
                                       char decimal_separator) {
  // As the channel operations take their reading: the range code from the
  // reply's second byte, no value when the reply did not decode.
  const auto reading = reading_of(reply);
  std::vector<ReplyAnswer> answers;
  // The plain value operations; their call-layer forms answer the same.
  for (int32_t channel = 0; channel < kIntegerChannels; ++channel) {
    answers.push_back(integer_answer(ea_word, channel, reading));
  }
  for (int32_t channel = 0; channel < kRealChannels; ++channel) {
    answers.push_back(
        real_answer(ead_word, channel, reading, decimal_separator));
  }
  return answers;
}

}  // namespace channels
