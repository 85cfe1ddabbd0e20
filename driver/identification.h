// The driver's title and one-line description.
#ifndef DRIVER_IDENTIFICATION_H_
#define DRIVER_IDENTIFICATION_H_

namespace driver {

const char* titre();
const char* detail();

}  // namespace driver

#endif  // DRIVER_IDENTIFICATION_H_
