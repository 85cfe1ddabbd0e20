/*
 * Sorts the outcome of one exchange with the meter into a cause, and a cause into the program's
 * exit status. The reply's length is judged first, and its meaning counts only when the length is
 * exactly right.
 */
#include "probe/cause.h"

#include "meter/meter.h"

namespace probe {

Cause reading_cause(const TimedReply& reply, const ReplyMeaning& meaning,
                    bool another_reader) {
  if (reply.bytes.size() == meter::kReplyBytes) {
    // Another reply's worth that nobody asked for: the meter sends on.
    if (reply.after_bytes >= meter::kReplyBytes) return Cause::flood;
    if (meaning.plausible) return Cause::ok;
    return meaning.hold ? Cause::hold : Cause::not_plausible;
  }
  // Tested after the full-length case, so a complete reply is judged on its content even when
  // another reader is present.
  if (another_reader) return Cause::other_reader;
  if (reply.bytes.empty()) {
    // Late bytes explain an empty reply only while the line has not ended.
    return reply.late_bytes > 0 && !line_ended(reply) ? Cause::late
                                                      : Cause::no_reply;
  }
  return still_coming(reply) ? Cause::slow : Cause::short_reply;
}

ExitStatus exit_status(Cause cause) {
  switch (cause) {
    case Cause::ok: return ExitStatus::reading;
    case Cause::open_failed: return ExitStatus::not_opened;
    case Cause::no_reply:
    case Cause::short_reply:
    case Cause::late:
    case Cause::slow:
    case Cause::other_reader: return ExitStatus::no_reading;
    case Cause::not_plausible:
    case Cause::hold:
    case Cause::flood: return ExitStatus::not_a_reading;
  }
  // Reached only by a value that matches none of the cases above.
  return ExitStatus::not_a_reading;
}

}  // namespace probe
