// CPUs without an x87 unit: nothing to set; their floating-point unit
// starts rounding to nearest, which is all double arithmetic needs.
#include "process/floating_point.h"

namespace process {

void init_floating_point() {}

}  // namespace process
