// Why one reading ended as it did: the one cause every mode of the probe
// names for a meter (readings::Cause and its keyword in
// readings/log_status.h, with the log's form, which the driver's record of
// the host's readings writes too; its words in diagnosis/cause_table.h).
#ifndef DIAGNOSIS_CAUSE_H_
#define DIAGNOSIS_CAUSE_H_

#include "meter/reply_meaning.h"
#include "meter/timed_exchange.h"
#include "process/exit_status.h"
#include "readings/log_status.h"

namespace diagnosis {

/// Which of a cause's two wordings fits the exchange (each cause's row of
/// diagnosis/cause_table.h holds both): a silent port on a scan, which
/// kept to the deadline; a meter later than the listening; a range code of
/// no range; a line that ended past the deadline.
enum class Variant { usual, other };

/// A cause and the wording that fits it.
struct Finding {
  readings::Cause cause = readings::Cause::open_failed;
  Variant variant = Variant::usual;
};

/// The cause of an exchange with a port that opened, and its wording, from
/// its bytes, the judgement of whose they are, and whether another program
/// has the device open for reading. A meter that keeps sending after its
/// reply floods, whatever the five bytes say; a reply that may answer
/// another request is no reading; a reader elsewhere explains a missing or
/// short reply.
Finding find_cause(const meter::TimedReply& reply,
                   const meter::ReplyMeaning& meaning, bool another_reader);

/// The cause alone.
readings::Cause reading_cause(const meter::TimedReply& reply,
                              const meter::ReplyMeaning& meaning,
                              bool another_reader);

/// The meter answers, but later than the listening covers: no reply came to
/// the request within it, while replies to earlier requests came as the
/// line went quiet.
bool late_beyond_listening(const meter::TimedReply& reply);

/// Replies came that answer other requests, and none is known to be the
/// request's own.
bool only_others_replied(const meter::TimedReply& reply);

/// The judgement gives the meter's delay for the reading's request, within
/// the listening: the figure the words may give.
bool delay_proven(const meter::TimedReply& reply);

/// The exit status of a diagnosis, a brief one or a scanned port.
process::ExitStatus exit_status(readings::Cause cause);

}  // namespace diagnosis

#endif  // DIAGNOSIS_CAUSE_H_
