// The stops of a run and the two-line report that announces them.
//
// A stop carries the kind of error, a fixed position code that says which
// check raised it, and the French message. The report is
//   "Exception <kind> dans le module <program> \xE0 <position>.\n<message>[.]"
// in Windows-1252, at most kMaxReportBytes long.
#ifndef DRIVER_ERROR_REPORT_H_
#define DRIVER_ERROR_REPORT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace driver {

enum class ErrorKind { convert, overflow, invalid_operation, in_out };

/// Position codes: 0x0000CCWW, the case number CC and the command-line word
/// WW (2 or 3) that raised it; a failed output has WW 00.
struct Stop {
  ErrorKind kind;
  uint32_t position;
  std::string message;
};

constexpr size_t kMaxReportBytes = 1023;

/// Case 1: a word that is not a valid number.
Stop not_a_number_stop(std::string_view word, int word_number);
/// Case 2: a number beyond the double range.
Stop number_overflow_stop(int word_number);
/// Case 3: a number too large to be rounded to an integer.
Stop invalid_rounding_stop(int word_number);
/// Case 4: a value too large for single precision.
Stop single_overflow_stop(int word_number);
/// Case 5: standard output failed with this error code.
Stop output_stop(uint32_t code, bool code_is_system_code);

/// The message for a failed output: the system code's text from the table,
/// or "Erreur E/S <code>" for any other code.
std::string output_message(uint32_t code, bool code_is_system_code);

/// The report text without its line end; never longer than kMaxReportBytes.
std::string format_error_report(const Stop& stop,
                                std::string_view program_file_name);

}  // namespace driver

#endif  // DRIVER_ERROR_REPORT_H_
