/*
 * Answers each absent output or binary input with a constant. The parameters stay unnamed because
 * no channel number or value can change the result, and the names are empty strings rather than
 * null.
 */
#include "channels/absent_channels.h"

namespace channels {

int32_t sa(int32_t, int32_t) { return channel_absent; }
const char* nsa(int32_t) { return ""; }
int32_t rsa(int32_t) { return channel_absent; }
double sad(int32_t, double) { return channel_absent_real; }
const char* nsad(int32_t) { return ""; }
double rsad(int32_t) { return channel_absent_real; }
int32_t eb(int32_t) { return channel_absent; }
const char* neb(int32_t) { return ""; }
int32_t sb(int32_t, int32_t) { return channel_absent; }
const char* nsb(int32_t) { return ""; }
int32_t rsb(int32_t) { return channel_absent; }

}  // namespace channels
