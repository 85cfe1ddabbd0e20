#include "diagnosis/cause.h"

#include "meter/protocol.h"
#include "meter/reply_timing.h"

namespace diagnosis {

using meter::TimedReply;
using meter::Whose;

bool late_beyond_listening(const TimedReply& reply) {
  // Replies while the line went quiet are the earlier requests' own: one
  // stray reply before them, then nothing, is a silent meter's line too.
  return reply.asked_again && reply.line_quiet && reply.whose == Whose::none &&
         reply.bytes.empty() && reply.late_bytes.empty() &&
         reply.quiet_heard > 0;
}

bool only_others_replied(const TimedReply& reply) {
  return reply.asked_again && reply.other_replies > 0 &&
         reply.whose != Whose::own;
}

Cause reading_cause(const TimedReply& reply, const ReplyMeaning& meaning,
                    bool another_reader) {
  if (reply.bytes.size() == meter::kReplyBytes) {
    // Bytes that never stop: the meter sends on, whatever the five say.
    if (meter::floods(reply)) return Cause::flood;
    if (meter::echoes_request(reply.bytes, reply.after_head)) {
      return Cause::echo;
    }
    if (reply.whose != Whose::own) return Cause::unmatched;
    return readings::whole_reply_cause(meaning);
  }
  if (another_reader) return Cause::other_reader;
  if (reply.bytes.empty()) {
    // A line that ended says nothing of the meter's delay, even after
    // earlier replies (a hang-up after the first).
    if (meter::line_ended(reply)) return Cause::line_ended;
    // Replies came to the request asked again, none of them its own: no
    // one delay of the meter's explains what the exchange heard.
    if (only_others_replied(reply)) return Cause::unmatched;
    if (late_beyond_listening(reply)) return Cause::late;
    if (reply.late_bytes.size() == meter::kReplyBytes &&
        reply.whose == Whose::unproven) {
      return Cause::unmatched;
    }
    return reply.late_bytes.empty() ? Cause::no_reply : Cause::late;
  }
  // A loopback plug: the request byte back, and nothing else.
  if (reply.late_bytes.empty() && meter::echoes_request(reply.bytes, "")) {
    return Cause::echo;
  }
  if (meter::line_ended(reply)) return Cause::line_ended;
  // Come whole at the deadline, as a late reply to another request does:
  // only its own tells of the meter's pace.
  if (meter::astride_deadline(reply) && reply.whose != Whose::own) {
    return Cause::unmatched;
  }
  return meter::still_coming(reply) ? Cause::slow : Cause::short_reply;
}

}  // namespace diagnosis
