// The port in words: what a port is, why it did not open and what to do,
// why the reading log did not open. Pure functions of the facts.
#ifndef PROBE_PORT_WORDS_H_
#define PROBE_PORT_WORDS_H_

#include <string>
#include <vector>

#include "log_file/log_file.h"
#include "text/language.h"
#include "text/message.h"
#include "ucommw32/open_failure.h"
#include "ucommw32/ports.h"

namespace probe {

/// "pseudo-terminal", "USB adapter FTDI FT232R", ...; "" when unknown.
std::string port_kind_words(const ucommw32::ports::PortFacts& facts,
                            text::Language language);

/// Why the open failed, with the system's name for its code and what the
/// system shows.
std::string open_failure_words(const ucommw32::OpenFailure& failure,
                               const std::string& code_name,
                               const ucommw32::ports::PortFacts& port,
                               const ucommw32::ports::FailureFacts& why,
                               text::Language language);

/// Whether joining the device's group would let the user open it: a known
/// group, not root's, that may read and write the device.
bool joining_group_helps(const ucommw32::ports::FailureFacts& why);

/// What the user can do about it.
std::string open_failure_advice(const ucommw32::OpenFailure& failure,
                                const ucommw32::ports::FailureFacts& why,
                                text::Language language);

/// Why the reading log did not open: "permission denied (EACCES)", ...
std::string log_open_problem_words(const log_file::Opened& opened,
                                   const std::string& code_name,
                                   text::Language language);

/// "minicom (process 42), cat (process 7)": the programs that have a port
/// open, their names made visible.
std::string processes_words(
    const std::vector<ucommw32::ports::FailureFacts::Holder>& processes,
    text::Language language);

/// "cannot open: {1}"
extern const text::Message kCannotOpen;
/// "the system refused it ({1})", the system's name for its code in {1}
extern const text::Message kRefused;

}  // namespace probe

#endif  // PROBE_PORT_WORDS_H_
