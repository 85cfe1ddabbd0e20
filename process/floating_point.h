// The floating-point unit's set-up, one file per kind of CPU: the x87 unit
// where there is one, nothing elsewhere.
#ifndef PROCESS_FLOATING_POINT_H_
#define PROCESS_FLOATING_POINT_H_

namespace process {

/// Puts the x87 unit, where the CPU has one, in 64-bit precision with
/// round-to-nearest, so that long double arithmetic has its full significand
/// whatever the loader did. Elsewhere there is nothing to set.
void init_floating_point();

}  // namespace process

#endif  // PROCESS_FLOATING_POINT_H_
