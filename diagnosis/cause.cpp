#include "diagnosis/cause.h"

#include "meter/protocol.h"
#include "meter/reply_timing.h"

namespace diagnosis {

using meter::ReplyMeaning;
using meter::TimedReply;
using meter::Whose;
using process::ExitStatus;
using readings::Cause;

bool late_beyond_listening(const TimedReply& reply) {
  // Replies came to this program's other requests after a delay, none to
  // this one. A reply at once (to an earlier reading's request asked again,
  // say) tells nothing of the delay, and one stray reply before them, then
  // nothing, is a silent meter's line too.
  return reply.judged.unanswered && reply.judged.ours_delayed > 0 &&
         !meter::line_ended(meter::line_account(reply));
}

bool only_others_replied(const TimedReply& reply) {
  return reply.judged.others > 0 && !reply.judged.reply_known &&
         !reply.judged.unanswered;
}

bool delay_proven(const TimedReply& reply) {
  const meter::Judgement& judged = reply.judged;
  return judged.reply_known && judged.delay_known &&
         judged.reply_ms <= meter::kCoveredMs;
}

namespace {

Cause cause_of(const TimedReply& reply, const ReplyMeaning& meaning,
               bool another_reader) {
  const meter::Judgement& judged = reply.judged;
  const meter::LineAccount account = meter::line_account(reply);
  const meter::Asked& taken = account.reply;
  // The reading's own reply came past the deadline, and the times say
  // when: whatever the driver took, it is late.
  const bool late_known =
      delay_proven(reply) &&
      judged.reply_ms + meter::kAstrideMs >= meter::kDeadlineMs;
  if (taken.bytes.size() == meter::kReplyBytes) {
    // Bytes that never stop: the meter sends on, whatever the five say.
    if (meter::floods(taken)) return Cause::flood;
    if (meter::echoes_request(taken.bytes, taken.after_head)) {
      return Cause::echo;
    }
    if (judged.whose != Whose::own) {
      if (late_known) return Cause::late;
      // The line ended after it: nobody's reply can come to tell.
      return meter::line_ended(account) ? Cause::line_ended : Cause::unmatched;
    }
    return readings::whole_reply_cause(meaning);
  }
  if (another_reader) return Cause::other_reader;
  if (taken.bytes.empty()) {
    // A line that ended says nothing of the meter's delay, even after
    // earlier replies (a hang-up after the first).
    if (meter::line_ended(account)) return Cause::line_ended;
    if (late_known) return Cause::late;
    if (judged.unanswered || judged.frames.empty()) {
      return late_beyond_listening(reply) ? Cause::late : Cause::no_reply;
    }
    // Frames came, and no one explanation makes one of them its own.
    return Cause::unmatched;
  }
  // A loopback plug: the request byte back, and nothing else.
  if (taken.late_bytes.empty() && meter::echoes_request(taken.bytes, "")) {
    return Cause::echo;
  }
  if (meter::line_ended(account)) return Cause::line_ended;
  // Come whole at the deadline, as a late reply to another request does:
  // only its own tells of the meter's pace.
  if (meter::astride_deadline(taken) && !judged.reply_known) {
    return Cause::unmatched;
  }
  if (late_known &&
      judged.frames[judged.reply_frame].from > taken.at + taken.total_ms) {
    return Cause::late;
  }
  return meter::still_coming(account) ? Cause::slow : Cause::short_reply;
}

// Which wording of the cause the exchange asks for.
Variant variant_of(Cause cause, const TimedReply& reply,
                   const ReplyMeaning& meaning) {
  const meter::LineAccount account = meter::line_account(reply);
  bool other = false;
  switch (cause) {
    // A scan keeps to the deadline: it cannot tell a late meter.
    case Cause::no_reply: other = !account.reply.listened_late; break;
    case Cause::late: other = late_beyond_listening(reply); break;
    case Cause::not_plausible:
      other = meaning.decoded && !meaning.known_code;
      break;
    case Cause::line_ended:
      other = account.late_ended && account.ended_ms >= meter::kDeadlineMs;
      break;
    default: break;
  }
  return other ? Variant::other : Variant::usual;
}

}  // namespace

Finding find_cause(const TimedReply& reply, const ReplyMeaning& meaning,
                   bool another_reader) {
  Finding finding;
  finding.cause = cause_of(reply, meaning, another_reader);
  finding.variant = variant_of(finding.cause, reply, meaning);
  return finding;
}

Cause reading_cause(const TimedReply& reply, const ReplyMeaning& meaning,
                    bool another_reader) {
  return find_cause(reply, meaning, another_reader).cause;
}

}  // namespace diagnosis
