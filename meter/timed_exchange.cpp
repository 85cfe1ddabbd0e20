#include "meter/timed_exchange.h"

#include <algorithm>
#include <utility>

#include "meter/exchange.h"
#include "meter/protocol.h"
#include "ucommw32/ucommw32.h"

namespace meter {
namespace {

// A receive that gave up this long before the deadline had none to wait.
constexpr uint32_t kEndedEarlyMs = 900;
constexpr uint32_t kEndedBeforeTimeMs = kDeadlineMs - kEndedEarlyMs;
// Enough to tell a meter that keeps sending from a few stray bytes.
constexpr uint16_t kListenCount = 512;

// One receive on the link's clock: its bytes, when each came, and when it
// began and ended.
struct Received {
  std::string bytes;
  std::vector<int64_t> at;
  int64_t from = 0;
  int64_t until = 0;
};

Received receive(uint16_t count, uint32_t timeout_ms) {
  Received got;
  ucommw32::set_port_timeout_ms(
      static_cast<uint16_t>(std::min<uint32_t>(timeout_ms, 60000)));
  got.from = ucommw32::port_clock_ms();
  ucommw32::port_receive_timed(count, got.bytes, got.at);
  got.until = ucommw32::port_clock_ms();
  return got;
}

// Whether a receive gave up well before its time with fewer bytes than it
// asked for: the line ended.
bool ended_early(const Received& got, size_t count, uint32_t timeout_ms) {
  return got.bytes.size() < count &&
         ms_between(got.from, got.until) + kEndedBeforeTimeMs < timeout_ms;
}

void append(Received& all, const Received& more) {
  all.bytes += more.bytes;
  all.at.insert(all.at.end(), more.at.begin(), more.at.end());
  all.until = more.until;
}

// Listens until the line has been quiet for kAfterQuietMs, or limit_ms
// after the reply's last byte came (at reply_end).
Received listen_after(uint32_t limit_ms, int64_t reply_end) {
  Received all;
  all.from = all.until = ucommw32::port_clock_ms();
  const int64_t end = reply_end + limit_ms;
  while (all.until < end) {
    const Received more =
        receive(kListenCount,
                std::min<uint32_t>(kAfterQuietMs, ms_between(all.until, end)));
    append(all, more);
    if (more.bytes.empty()) break;
  }
  return all;
}

// The listening before a request, and past it while a frame it heard begin
// is still coming (a byte takes a millisecond at 9600 baud), so that the
// request never goes out in the middle of one and its reply is not taken
// for that frame's end; a line that never goes quiet stops it at twice the
// listening.
Received listen_before() {
  Received all = receive(kListenCount, kBeforeRequestMs);
  const int64_t cap = all.from + 2 * kBeforeRequestMs;
  while (!all.at.empty() && all.bytes.size() < kListenCount) {
    const int64_t now = ucommw32::port_clock_ms();
    const int64_t quiet_at = std::min(all.at.back() + kAfterQuietMs, cap);
    if (now >= quiet_at) break;
    const Received more =
        receive(static_cast<uint16_t>(kListenCount - all.bytes.size()),
                ms_between(now, quiet_at));
    if (more.bytes.empty()) break;
    append(all, more);
  }
  return all;
}

// How the wait for a quiet line ended.
enum class Quiet { quiet, never, ended };

// Listens until no byte has come for kQuietLineMs, or kQuietCapMs have
// passed, or the line ends (a receive that gives up well before its time
// with nothing). `frames` gets when each whole reply's worth of bytes
// began.
Quiet wait_for_quiet(uint32_t& heard, std::vector<int64_t>& frames) {
  const int64_t start = ucommw32::port_clock_ms();
  int64_t last = start;
  for (;;) {
    // A receive cut short by a request to stop is no line's end.
    if (ucommw32::port_stopped()) return Quiet::never;
    const int64_t now = ucommw32::port_clock_ms();
    if (ms_between(last, now) >= kQuietLineMs) return Quiet::quiet;
    if (ms_between(start, now) >= kQuietCapMs) return Quiet::never;
    const uint32_t wait_ms = std::min(ms_between(now, last + kQuietLineMs),
                                      ms_between(now, start + kQuietCapMs));
    const Received more = receive(kListenCount, wait_ms);
    if (ended_early(more, kListenCount, wait_ms)) return Quiet::ended;
    for (const int64_t at : more.at) {
      if (heard++ % kReplyBytes == 0) frames.push_back(at);
    }
    if (!more.at.empty()) last = more.at.back();
  }
}

// The request and its reply, through the driver's own request and
// receive; it begins as the request goes out.
Received request() {
  Received got;
  ReplyTimes times;
  request_reply(got.bytes, &times);
  got.at = std::move(times.arrival_at);
  got.from = times.request_at;
  got.until = times.until;
  return got;
}

bool whole(const std::string& bytes) { return bytes.size() == kReplyBytes; }

// Nothing heard yet after the reply or past the deadline.
void forget_after(TimedReply& reply) {
  reply.after_bytes = reply.after_ms = 0;
  reply.after_stopped = true;
  reply.after_head.clear();
  reply.late_bytes.clear();
  reply.late_ms = reply.last_late_ms = 0;
  reply.late_ended = false;
  reply.ended_ms = 0;
}

// What came past the deadline of the request sent at request_at, to a
// receive of `count` bytes within `timeout_ms`.
void note_late(TimedReply& reply, int64_t request_at, const Received& late,
               size_t count, uint32_t timeout_ms) {
  reply.late_bytes = late.bytes;
  if (ended_early(late, count, timeout_ms)) {
    reply.late_ended = true;
    reply.ended_ms = ms_between(request_at, late.until);
  }
  if (!late.at.empty()) {
    reply.late_ms = ms_between(request_at, late.at.front());
    reply.last_late_ms = ms_between(request_at, late.at.back());
  }
}

// A request and its reply, as the driver takes it, then what comes after
// it or past the deadline, as the plan says.
void take_reply(TimedReply& reply, const ExchangePlan& plan) {
  const Received got = request();
  const int64_t request_at = got.from;
  reply.request_at = request_at;
  reply.bytes = got.bytes;
  reply.arrival_ms = ms_after(request_at, got.at);
  reply.total_ms = ms_between(request_at, got.until);
  forget_after(reply);
  reply.listened_late = false;
  if (whole(got.bytes)) {
    const Received after = listen_after(plan.after_reply_ms, got.at.back());
    const AfterReply heard = after_reply(got.at.back(), after.at, after.until);
    reply.after_bytes = heard.bytes;
    reply.after_ms = heard.ms;
    reply.after_stopped = heard.stopped;
    reply.after_head = after.bytes.substr(0, kReplyBytes);
  } else if (plan.patience == Patience::listen_late && !line_ended(reply)) {
    // The rest of a reply, were it late; nothing of it is the driver's.
    // It ends where the listening's cover ends, counted from the request,
    // so that the driver's receive ending late does not push it later.
    const uint16_t count =
        static_cast<uint16_t>(kReplyBytes - got.bytes.size());
    const uint32_t timeout_ms =
        ms_between(ucommw32::port_clock_ms(), request_at + kCoveredMs);
    reply.listened_late = true;
    note_late(reply, request_at, receive(count, timeout_ms), count, timeout_ms);
  }
}

// What the exchange asked and heard before it asks again: each earlier
// request's time and listening, and when each whole reply heard began.
struct Earlier {
  std::vector<Heard> heard;
  std::vector<int64_t> asked_at;
  std::vector<int64_t> frames;
};

// The reply of a request asked again on a quiet line: the first whole one
// that agrees with what the earlier requests heard and leaves each of them
// a reply of its own before it; those that do not answer other requests,
// and the listening goes on for its own to the end of what it covers.
void take_agreeing_reply(TimedReply& reply, Earlier& earlier,
                         const ExchangePlan& plan) {
  take_reply(reply, plan);
  const int64_t request_at = reply.request_at;
  const int64_t end = request_at + kCoveredMs;
  for (;;) {
    uint32_t ms = 0;
    if (!whole_reply_ms(reply, ms)) return;  // nothing whole: the cause tells
    if (agrees(earlier.heard, ms) &&
        answered_in_order(earlier.asked_at, earlier.frames, ms)) {
      reply.whose = Whose::own;
      return;
    }
    // That one answers another request: listen on for this one's own,
    // which comes past the deadline if at all.
    earlier.frames.push_back(request_at + ms);
    if (reply.other_replies++ == 0) reply.other_ms = ms;
    reply.bytes.clear();
    reply.arrival_ms.clear();
    reply.total_ms = kDeadlineMs;
    forget_after(reply);
    reply.listened_late = true;
    const int64_t now = ucommw32::port_clock_ms();
    if (now >= end) return;
    const uint32_t timeout_ms = ms_between(now, end);
    note_late(reply, request_at, receive(kReplyBytes, timeout_ms), kReplyBytes,
              timeout_ms);
  }
}

// Keeps what the first request heard, before a later request's reply
// takes the reply's place.
void keep_first(TimedReply& reply) {
  uint32_t ms = 0;
  reply.first_replied = whole_reply_ms(reply, ms);
  reply.first_ms = ms;
  // A whole reply that came late, or astride the deadline, is wholly or in
  // part in the bytes past it.
  reply.first_bytes = reply.bytes + reply.late_bytes;
  reply.first_in_time = static_cast<uint32_t>(reply.bytes.size());
  reply.first_total_ms = reply.total_ms;
}

// Asks again once the line is quiet; the reply taken is then that one's.
void ask_again(TimedReply& reply, Earlier earlier, const ExchangePlan& plan) {
  reply.asked_again = true;
  keep_first(reply);
  const Quiet quiet = wait_for_quiet(reply.quiet_heard, earlier.frames);
  reply.line_quiet = quiet == Quiet::quiet;
  reply.quiet_ended = quiet == Quiet::ended;
  reply.whose = Whose::unproven;
  reply.reply_on_its_way = quiet != Quiet::ended;
  if (quiet == Quiet::never) return;
  reply.whose = Whose::none;
  take_agreeing_reply(reply, earlier, plan);
  reply.reply_on_its_way = reply.whose != Whose::own && !line_ended(reply);
}

// The exchange as it ends: the link's time limit back to the driver's,
// and whether a request to stop cut its waits short.
TimedReply& ended(TimedReply& reply) {
  reply.stopped = ucommw32::port_stopped();
  ucommw32::set_port_timeout_ms(kDeadlineMs);
  return reply;
}

}  // namespace

TimedReply timed_exchange(const ExchangePlan& plan) {
  TimedReply reply;
  if (plan.line == LineBefore::reply_on_its_way &&
      plan.patience == Patience::listen_late) {
    // This program's last request may still get its reply: nothing of this
    // exchange is to be taken before the line is quiet.
    ask_again(reply, {}, plan);
    return ended(reply);
  }
  if (plan.prelude == Prelude::listen_first) {
    // Taken off the line here, so that none of them is read as the reply.
    const Received before = listen_before();
    reply.listened_first = true;
    reply.before_bytes = static_cast<uint32_t>(before.bytes.size());
    reply.before_ms = ms_between(before.from, before.until);
  }
  take_reply(reply, plan);
  const int64_t first_at = reply.request_at;
  const bool late = plan.patience == Patience::listen_late;
  uint32_t first_ms = 0;
  const bool first_whole = whole_reply_ms(reply, first_ms);
  if (!first_whole || floods(reply)) {
    // Nothing whole to tell, or bytes that never stop: the cause says so.
    // A request that got no reply may still get one.
    reply.reply_on_its_way =
        reply.bytes.size() + reply.late_bytes.size() < kReplyBytes &&
        !line_ended(reply);
  } else if (plan.line == LineBefore::clean) {
    reply.whose = Whose::own;
  } else if (whole(reply.bytes)) {
    // In time: the second request tells at once.
    const int64_t reply_at = first_at + reply.arrival_ms.front();
    const Received second = request();
    const int64_t second_at = second.from;
    const Heard first{ms_between(first_at, second_at), true, first_ms};
    reply.second_sent = true;
    reply.second_replied = whole(second.bytes);
    if (ended_early(second, kReplyBytes, kDeadlineMs)) {
      // The line ended: what the second request heard is the exchange's
      // end, and nobody's reply can come any more.
      reply.second_ended = true;
      keep_first(reply);
      reply.request_at = second_at;
      reply.bytes = second.bytes;
      reply.arrival_ms = ms_after(second_at, second.at);
      reply.total_ms = ms_between(second_at, second.until);
      forget_after(reply);
      reply.whose = Whose::unproven;
      return ended(reply);
    }
    if (reply.second_replied) {
      reply.second_ms = ms_between(second_at, second.at.front());
      listen_after(plan.after_reply_ms, second.at.back());  // its extra bytes
      if (second_confirms(reply_at, second.at.front())) {
        reply.whose = Whose::own;
      }
    }
    if (reply.whose != Whose::own) {
      reply.whose = Whose::unproven;
      reply.reply_on_its_way = true;
      if (late) {
        const Heard heard{ms_between(second_at, second.until),
                          reply.second_replied, reply.second_ms};
        Earlier earlier{{first, heard}, {first_at, second_at}, {reply_at}};
        if (reply.second_replied) earlier.frames.push_back(second.at.front());
        ask_again(reply, std::move(earlier), plan);
      }
    }
  } else {
    // Late, or astride the deadline: the same delay must come again on a
    // quiet line.
    ask_again(reply,
              {{{reply.last_late_ms, true, first_ms}},
               {first_at},
               {first_at + first_ms}},
              plan);
  }
  return ended(reply);
}

uint32_t ms_since_request(const TimedReply& reply) {
  if (reply.request_at == 0) return 0;
  return ms_between(reply.request_at, ucommw32::port_clock_ms());
}

LineBefore line_after(const TimedReply& reply) {
  if (reply.reply_on_its_way) return LineBefore::reply_on_its_way;
  if (reply.whose == Whose::own && !floods(reply)) return LineBefore::clean;
  return LineBefore::unknown;
}

bool line_ended(const TimedReply& reply) {
  if (reply.late_ended) return true;
  return reply.bytes.size() < kReplyBytes && reply.total_ms < kEndedEarlyMs;
}

bool still_coming(const TimedReply& reply) {
  if (reply.bytes.size() >= kReplyBytes || line_ended(reply)) {
    return false;
  }
  if (reply.bytes.empty()) return false;  // nothing came in time: late
  if (!reply.late_bytes.empty()) return true;
  uint32_t previous = 0;
  uint32_t longest_wait = 0;
  for (const uint32_t arrival : reply.arrival_ms) {
    longest_wait = std::max(longest_wait, arrival - previous);
    previous = arrival;
  }
  return previous + longest_wait > kDeadlineMs;
}

bool whole_reply_ms(const TimedReply& reply, uint32_t& ms) {
  if (whole(reply.bytes) || astride_deadline(reply)) {
    ms = reply.arrival_ms.front();
    return true;
  }
  if (reply.bytes.empty() && reply.late_bytes.size() == kReplyBytes) {
    ms = reply.late_ms;
    return true;
  }
  return false;
}

bool astride_deadline(const TimedReply& reply) {
  return !reply.bytes.empty() && reply.bytes.size() < kReplyBytes &&
         reply.bytes.size() + reply.late_bytes.size() == kReplyBytes &&
         reply.arrival_ms.front() + kAstrideMs >= kDeadlineMs;
}

bool floods(const TimedReply& reply) {
  // As many bytes unasked as a receive takes at once come only from a
  // meter that sends on, even when a pause (a busy machine's) let the
  // listening end quiet.
  return reply.after_bytes > 0 &&
         (!reply.after_stopped || reply.after_bytes >= kListenCount);
}

}  // namespace meter
