// Why one reading ended as it did: the one cause every mode of the probe
// names for a meter, and the stable keyword the reading log writes for it
// (each cause's row in diagnosis/cause_table.h).
#ifndef DIAGNOSIS_CAUSE_H_
#define DIAGNOSIS_CAUSE_H_

#include <string_view>

#include "diagnosis/reading_report.h"
#include "meter/timed_exchange.h"
#include "process/exit_status.h"

namespace diagnosis {

using process::ExitStatus;
using process::status_code;

enum class Cause {
  ok,             // a plausible reading
  no_reply,       // nothing came, even after the driver's deadline
  short_reply,    // fewer than 5 bytes within the deadline
  late,           // the reply came, but after the driver's deadline
  not_plausible,  // 5 bytes that are no reading of this meter
  hold,           // the meter's display is frozen: no channel has a value
  flood,          // bytes come without a request, or keep coming
  open_failed,    // the port did not open
  slow,           // bytes still coming at the deadline: part of a reply
  other_reader,   // another program reads the port and takes the reply
  unmatched,      // a reply came, but it may answer another request
  echo,           // the line sends the request back
  line_ended,     // the line ended mid-exchange: adapter unplugged, port failed
};

/// The log's keyword for a cause: English, lower case, never reworded,
/// since programs read it.
std::string_view csv_keyword(Cause cause);

/// The cause of an exchange with a port that opened, from its bytes and
/// their times, and whether another program has the device open for
/// reading. A meter that keeps sending after its reply floods, whatever the
/// five bytes say; a reply that may answer another request is no reading;
/// a reader elsewhere explains a missing or short reply.
Cause reading_cause(const meter::TimedReply& reply, const ReplyMeaning& meaning,
                    bool another_reader);

/// The meter answers, but later than the listening covers: no reply came to
/// the request within it, while replies to earlier requests came as the
/// line went quiet.
bool late_beyond_listening(const meter::TimedReply& reply);

/// Replies came to the request asked again, and each answered another
/// request: none is left as the reply.
bool only_others_replied(const meter::TimedReply& reply);

/// The exit status of a diagnosis, a brief one or a scanned port.
ExitStatus exit_status(Cause cause);

}  // namespace diagnosis

#endif  // DIAGNOSIS_CAUSE_H_
