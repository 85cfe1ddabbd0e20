// Reading the numbers of the command line.
//
// The grammar is fixed and locale-free except for the decimal separator:
// blanks, sign, digits, separator, digits, exponent, blanks. There is no
// hexadecimal form and no word for infinity or not-a-number. The value is
// formed from all the digits as one integer, rounded once to the 64-bit
// significand, then scaled by the power of ten at extended precision and
// rounded to double; the same bytes on every CPU.
#ifndef DRIVER_NUMBER_READER_H_
#define DRIVER_NUMBER_READER_H_

#include <string_view>

namespace driver {

enum class NumberStatus {
  ok,
  not_a_number,  // breaks the grammar or lies beyond the extended range
  overflow,      // finite, but beyond the double range
};

struct NumberResult {
  NumberStatus status;
  double value;  // meaningful only when status is ok
};

/// Whether the word holds a byte other than digits, signs, exponent letters
/// and blanks: only then can the decimal separator change how it reads.
bool needs_decimal_separator(std::string_view word);

/// Reads one command-line word as a number with the given decimal separator.
NumberResult read_number(std::string_view word, char decimal_separator);

}  // namespace driver

#endif  // DRIVER_NUMBER_READER_H_
