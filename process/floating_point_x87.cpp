// The x87 unit's set-up, for 32- and 64-bit x86.
#include <cstdint>

#include "process/floating_point.h"

namespace process {

void init_floating_point() {
  // glibc starts the unit at 64-bit precision, a Windows loader may leave it
  // at 53; set precision and rounding all the same so that every build
  // starts from the same state.
  uint16_t control;
  asm volatile("fnstcw %0" : "=m"(control));
  control = static_cast<uint16_t>((control & ~0x0F00u) | 0x0300u);
  asm volatile("fldcw %0" : : "m"(control));
}

}  // namespace process
