// The text of a real result line.
//
// 18 significant digits, rounded exactly from the binary value (halves to
// even), trailing zeros dropped; fixed notation from 0.0001 to below 10^18,
// scientific otherwise, with an exponent that has no "+" and no leading zeros.
#ifndef CHANNELS_FORMAT_REAL_H_
#define CHANNELS_FORMAT_REAL_H_

#include <string>

namespace channels {

/// format_real: the line text of x (without the line end).
std::string format_real(double x, char decimal_separator);

}  // namespace channels

#endif  // CHANNELS_FORMAT_REAL_H_
