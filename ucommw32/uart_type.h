// What sysfs says about a UART behind a serial-core port, in words.
#ifndef UCOMMW32_UART_TYPE_H_
#define UCOMMW32_UART_TYPE_H_

#include <string>
#include <string_view>

namespace ucommw32 {

/// "UART 16550A (0x3F8, IRQ 4)" from a tty's sysfs files type, port and
/// irq; "" for type 0, the kernel's mark of a name with no UART behind it,
/// and for a type that is not a number.
std::string uart_detail(std::string_view type, std::string_view io_port,
                        std::string_view irq);

}  // namespace ucommw32

#endif  // UCOMMW32_UART_TYPE_H_
