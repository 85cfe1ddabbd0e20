// The port the driver reads the meter on and the line mode it opens it
// with, over the link's own defaults; the probe tries the same port with
// the same line mode.
#ifndef UCOMMW32_PORT_SETTINGS_H_
#define UCOMMW32_PORT_SETTINGS_H_

namespace ucommw32 {

constexpr char kPortName[] = "com1:";
constexpr char kPortMode[] = "baud=9600 parity=n data=8 stop=1";

}  // namespace ucommw32

#endif  // UCOMMW32_PORT_SETTINGS_H_
