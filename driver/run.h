// One run of the driver: serial settings applied, port opened, the two
// numbers read, the command word dispatched through the command table and
// its one line written, port closed.
#ifndef DRIVER_RUN_H_
#define DRIVER_RUN_H_

#include <string>
#include <vector>

namespace driver {

/// Gives the decimal separator of the user's locale.
using DecimalSeparatorLookup = char (*)();

/// Runs the command words (program's name excluded) and returns the exit
/// status: 0, or 1 after an error report. The separator is looked up only
/// when a number word or a real result needs it, at most once. The caller
/// writes out the output buffer with output_finish before the process ends.
int run(const std::vector<std::string>& words,
        DecimalSeparatorLookup lookup_separator, const char* argv0);

}  // namespace driver

#endif  // DRIVER_RUN_H_
