// The diagnosis in words: what a port is, why it did not open and what to
// do, what a reply is. Pure functions of the facts.
#ifndef PROBE_DESCRIBE_H_
#define PROBE_DESCRIBE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "probe/log_file.h"
#include "probe/ports.h"
#include "probe/reading_report.h"
#include "probe/timed_exchange.h"
#include "text/language.h"
#include "text/message.h"
#include "ucommw32/open_failure.h"

namespace probe {

/// "pseudo-terminal", "USB adapter FTDI FT232R", ...; "" when unknown.
std::string port_kind_words(const ports::PortFacts& facts,
                            text::Language language);

/// Why the open failed, with the system's name for its code and what the
/// system shows.
std::string open_failure_words(const ucommw32::OpenFailure& failure,
                               const std::string& code_name,
                               const ports::PortFacts& port,
                               const ports::FailureFacts& why,
                               text::Language language);

/// Whether joining the device's group would let the user open it: a known
/// group, not root's, that may read and write the device.
bool joining_group_helps(const ports::FailureFacts& why);

/// What the user can do about it.
std::string open_failure_advice(const ucommw32::OpenFailure& failure,
                                const ports::FailureFacts& why,
                                text::Language language);

/// What the times of an exchange say of a reply of fewer than 5 bytes:
/// the line ended well before the deadline (a port that failed or hung
/// up, an adapter unplugged), or the bytes were still coming near it (a
/// meter too slow); otherwise nothing beyond the bytes themselves.
struct ShortReply {
  enum Cause { unknown, line_ended, too_slow } cause = unknown;
  uint32_t ms = 0;  // when the line ended, or when the last byte came
};
/// A byte past the deadline, or bytes coming at a pace that would bring
/// the next one past it, make a meter too slow.
ShortReply short_reply(const TimedReply& reply);

/// Why a reply is no plausible reading, one reason per line; nothing for
/// a plausible one. The exchange's times, where known, name the cause of a
/// missing or cut reply.
std::vector<std::string> implausibility_reasons(const ReplyMeaning& meaning,
                                                const ShortReply& timing,
                                                text::Language language);

/// A reading in a few words: "1.234 V, DC voltage, 2 V range", "no reply",
/// "cut short: 3 of 5 bytes (00 01 13)", ...
std::string reading_words(const ReplyMeaning& meaning, std::string_view reply,
                          text::Language language);

/// The fields of the reading log's row: time, port, reply, range_code,
/// range, value, unit; value and unit empty unless a plausible reading.
std::vector<std::string> reading_row(const std::string& time,
                                     const std::string& port,
                                     std::string_view reply,
                                     const ReplyMeaning& meaning,
                                     text::Language language);

/// What the user can do about a reply that is no plausible reading, when
/// the reply itself tells (the meter on HOLD); "" otherwise.
std::string reply_advice(const ReplyMeaning& meaning, text::Language language);

/// Why the reading log did not open: "permission denied (EACCES)", ...
std::string log_open_problem_words(const log_file::Opened& opened,
                                   const std::string& code_name,
                                   text::Language language);

/// "3 of 5 bytes", "1 octet sur 5".
std::string bytes_of_five(size_t count, text::Language language);

/// "cannot open: {1}"
extern const text::Message kCannotOpen;

}  // namespace probe

#endif  // PROBE_DESCRIBE_H_
