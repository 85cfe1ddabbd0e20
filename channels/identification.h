// The driver's title and one-line description.
#ifndef CHANNELS_IDENTIFICATION_H_
#define CHANNELS_IDENTIFICATION_H_

namespace channels {

const char* titre();
const char* detail();

}  // namespace channels

#endif  // CHANNELS_IDENTIFICATION_H_
