// The integer (ea, nea) and real (ead, nead) analog input channels.
//
// A value operation on a served channel takes one reading and looks up the
// cell (range code, channel) of its value table; on any other channel it
// answers no_reading without touching the meter. A name operation looks up
// the label of the last decoded range code and takes no reading.
#ifndef CHANNELS_ANALOG_INPUTS_H_
#define CHANNELS_ANALOG_INPUTS_H_

#include <cstdint>
#include <optional>
#include <string_view>

#include "channels/analog_scaling.h"
#include "meter/range_codes.h"
#include "meter/reply_decoder.h"

namespace channels {

/// ea and nea serve channels 0 to 4, ead and nead 0 to 3.
constexpr int kIntegerChannels = 5;
constexpr int kRealChannels = 4;

/// The command words of the two value operations: the command table names
/// them so, and a reply's answers are shown under them.
inline constexpr std::string_view ea_word = "ea";
inline constexpr std::string_view ead_word = "ead";

int32_t ea(int32_t channel);
const char* nea(int32_t channel);
double ead(int32_t channel);
const char* nead(int32_t channel);

/// The reading a value operation takes from this reply, with no exchange:
/// nothing when the reply is too short to decode.
std::optional<meter::Reading> reading_of(std::string_view reply);

/// The cell of the integer value table (IntegerScale::no where empty).
IntegerScale integer_channel_scale(meter::RangeCode code, int32_t channel);
/// The cell of the real value table (RealScale::no where empty).
RealScale real_channel_scale(meter::RangeCode code, int32_t channel);

/// The cell of the integer value table applied to v (777 where empty).
int32_t integer_channel_value(meter::RangeCode code, int32_t channel, double v);
/// The label of the integer label table ("" where empty).
const char* integer_channel_name(meter::RangeCode code, int32_t channel);
/// The cell of the real value table applied to v (777.0 where empty).
double real_channel_value(meter::RangeCode code, int32_t channel, double v);
/// The label of the real label table ("" where empty).
const char* real_channel_name(meter::RangeCode code, int32_t channel);

}  // namespace channels

#endif  // CHANNELS_ANALOG_INPUTS_H_
