// The port in words: what a port is, why it did not open and what to do.
// Pure functions of the facts.
#ifndef DIAGNOSIS_PORT_WORDS_H_
#define DIAGNOSIS_PORT_WORDS_H_

#include <string>
#include <vector>

#include "text/language.h"
#include "text/message.h"
#include "ucommw32/open_failure.h"
#include "ucommw32/ports.h"

namespace diagnosis {

/// "pseudo-terminal", "USB adapter FTDI FT232R", ...; "" when unknown.
std::string port_kind_words(const ucommw32::ports::PortFacts& facts,
                            text::Language language);

/// Why the open failed, as chosen: the reason with its value (the system's
/// name for its code, or the device), the group to name when joining it
/// would help, the programs that hold the port when they are known.
struct OpenFailureChoice {
  text::Chosen reason;
  std::string group;  // shown safely; "" when none is worth naming
  std::vector<ucommw32::ports::FailureFacts::Holder> holders;
};

OpenFailureChoice open_failure_choice(const ucommw32::OpenFailure& failure,
                                      const std::string& code_name,
                                      const ucommw32::ports::PortFacts& port,
                                      const ucommw32::ports::FailureFacts& why);

/// The choice in words: "permission denied (EACCES); the device belongs to
/// the group dialout".
std::string open_failure_words(const OpenFailureChoice& choice,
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

/// "minicom (process 42), cat (process 7)": the programs that have a port
/// open, their names made visible.
std::string processes_words(
    const std::vector<ucommw32::ports::FailureFacts::Holder>& processes,
    text::Language language);

/// The reasons an open failure gives, with the system's name for its code
/// as {1} (kNotSerial: the device).
extern const text::Message kNoDevice;
extern const text::Message kPermission;
extern const text::Message kHeld;
extern const text::Message kNotSerial;

/// "the system refused it ({1})", the system's name for its code in {1}
extern const text::Message kRefused;

}  // namespace diagnosis

#endif  // DIAGNOSIS_PORT_WORDS_H_
