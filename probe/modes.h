// The probe's modes; each returns the exit status (the caller makes it 5
// when a write to standard output failed).
#ifndef PROBE_MODES_H_
#define PROBE_MODES_H_

#include <string>
#include <vector>

#include "diagnosis/examine.h"
#include "probe/options.h"
#include "text/language.h"

namespace probe {

/// Port, open, exchange, meaning and the driver's answers, for one port:
/// 0 a plausible reading, 1 the port did not open, 3 no reply or fewer
/// than 5 bytes, 4 a reply that is no plausible reading (HOLD included).
int diagnose(const Options& options, text::Language language);

/// The same diagnosis in one line, with the same status: what --scan
/// prints for each port.
int brief(const Options& options, text::Language language);

/// The diagnosis's one line for a port examined: its names (quoted), the
/// device, what it is and the cause in a few words.
std::string brief_line(const diagnosis::Examined& examined,
                       const std::vector<std::string>& names,
                       text::Language language);

/// "com1:", "/dev/ttyS0": port names as the probe shows them, each quoted
/// so that a name ending in ':' still reads apart from what follows, with
/// its control bytes escaped.
std::string quoted_names(const std::vector<std::string>& names);

/// Every serial port at once: 0 when the meter answered on one, 3 if not.
int scan(text::Language language);

/// Readings every interval until Ctrl-C or the count: 0, or 5 when the
/// CSV file cannot be opened or written.
int watch(const Options& options, text::Language language);

/// The figure of a log: 0, 1 when the log cannot be read, 5 when the
/// figure cannot be written.
int plot(const Options& options, text::Language language);

}  // namespace probe

#endif  // PROBE_MODES_H_
