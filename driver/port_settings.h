// The port the driver reads the meter on and the serial settings it opens
// it with; the probe tries the same port with the same settings.
#ifndef DRIVER_PORT_SETTINGS_H_
#define DRIVER_PORT_SETTINGS_H_

namespace driver {

constexpr char kPortName[] = "com1:";
constexpr char kPortMode[] = "baud=9600 parity=n data=8 stop=1";

}  // namespace driver

#endif  // DRIVER_PORT_SETTINGS_H_
