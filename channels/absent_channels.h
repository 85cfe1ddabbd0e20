// The analog outputs, binary inputs and binary outputs that the command
// interface foresees and the meter does not have. Each answers at once with
// channel_absent or the empty name, whatever its arguments, and touches
// neither the port nor the reading state.
#ifndef CHANNELS_ABSENT_CHANNELS_H_
#define CHANNELS_ABSENT_CHANNELS_H_

#include <cstdint>

namespace channels {

constexpr int32_t channel_absent = -777;
constexpr double channel_absent_real = -777.0;

int32_t sa(int32_t channel, int32_t value);
const char* nsa(int32_t channel);
int32_t rsa(int32_t channel);
double sad(int32_t channel, double value);
const char* nsad(int32_t channel);
double rsad(int32_t channel);
int32_t eb(int32_t channel);
const char* neb(int32_t channel);
int32_t sb(int32_t channel, int32_t value);
const char* nsb(int32_t channel);
int32_t rsb(int32_t channel);

}  // namespace channels

#endif  // CHANNELS_ABSENT_CHANNELS_H_
