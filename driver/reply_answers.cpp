#include "driver/reply_answers.h"

#include <variant>

#include "channels/analog_inputs.h"
#include "driver/command_table.h"
#include "driver/format_real.h"

namespace driver {
namespace {

// The channel operations' own steps on a reading: the cell, its name and
// whether it has a value. An absent reading answers as the operation does.
ReplyAnswer integer_answer(std::string_view word, int32_t channel,
                           const std::optional<meter::Reading>& reading) {
  ReplyAnswer answer{word, channel, std::to_string(channels::no_reading)};
  if (!reading) return answer;
  const meter::RangeCode code = reading->range_code;
  answer.line = std::to_string(
      channels::integer_channel_value(code, channel, reading->value));
  answer.name = channels::integer_channel_name(code, channel);
  answer.served = channels::integer_channel_scale(code, channel) !=
                  channels::IntegerScale::no;
  return answer;
}

ReplyAnswer real_answer(std::string_view word, int32_t channel,
                        const std::optional<meter::Reading>& reading,
                        char decimal_separator) {
  ReplyAnswer answer{word, channel,
                     format_real(channels::no_reading_real, decimal_separator)};
  if (!reading) return answer;
  const meter::RangeCode code = reading->range_code;
  answer.line =
      format_real(channels::real_channel_value(code, channel, reading->value),
                  decimal_separator);
  answer.name = channels::real_channel_name(code, channel);
  answer.served =
      channels::real_channel_scale(code, channel) != channels::RealScale::no;
  return answer;
}

}  // namespace

std::vector<ReplyAnswer> reply_answers(std::string_view reply,
                                       char decimal_separator) {
  // As the channel operations take their reading: the range code from the
  // reply's second byte, no value when the reply did not decode.
  const auto reading = channels::reading_of(reply);
  std::vector<ReplyAnswer> answers;
  // The plain value operations; their call-layer forms answer the same.
  for (const Command& command : command_table) {
    if (const auto* operation =
            std::get_if<IntegerOfChannel>(&command.operation);
        operation != nullptr && *operation == channels::ea) {
      for (int32_t channel = 0; channel < channels::kIntegerChannels;
           ++channel) {
        answers.push_back(integer_answer(command.word, channel, reading));
      }
    } else if (const auto* real =
                   std::get_if<RealOfChannel>(&command.operation);
               real != nullptr && *real == channels::ead) {
      for (int32_t channel = 0; channel < channels::kRealChannels; ++channel) {
        answers.push_back(
            real_answer(command.word, channel, reading, decimal_separator));
      }
    }
  }
  return answers;
}

}  // namespace driver
