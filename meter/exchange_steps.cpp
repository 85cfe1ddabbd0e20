// The timed exchange's steps on a link, each recorded as events, and the
// views of its record that the words read.
#include <algorithm>
#include <utility>

#include "meter/protocol.h"
#include "meter/timed_exchange.h"

namespace meter {
namespace {

// A receive that gave up this long before the deadline had none to wait.
constexpr uint32_t kEndedEarlyMs = 900;
constexpr uint32_t kEndedBeforeTimeMs = kDeadlineMs - kEndedEarlyMs;
// Enough to tell a meter that keeps sending from a few stray bytes.
constexpr uint16_t kListenCount = 512;

bool whole(const std::string& bytes) { return bytes.size() == kReplyBytes; }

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

// One exchange under way: the link, the plan and the record.
class Steps {
 public:
  Steps(ExchangeLink& link, const ExchangePlan& plan, TimedReply& reply)
      : link_(link), plan_(plan), reply_(reply) {}

  void note(LineEventKind kind, int64_t at, bool reading = false) {
    LineEvent event;
    event.kind = kind;
    event.at = at;
    event.reading = reading;
    reply_.events.push_back(event);
  }

  void heard(const Received& got) {
    if (!got.at.empty()) last_byte_ = std::max(last_byte_, got.at.back());
    for (size_t i = 0; i < got.bytes.size(); ++i) {
      LineEvent event;
      event.kind = LineEventKind::byte;
      event.at = got.at[i];
      event.byte = static_cast<uint8_t>(got.bytes[i]);
      reply_.events.push_back(event);
    }
  }

  // A receive, recorded; the line's end too, when it ended.
  Received receive(uint16_t count, uint32_t timeout_ms) {
    const Received got =
        link_.receive(count, std::min<uint32_t>(timeout_ms, 60000));
    heard(got);
    // A receive cut short by a request to stop is no line's end.
    if (ended_early(got, count, timeout_ms) && !link_.stopped()) {
      hang_up(got.until);
    }
    return got;
  }

  // The line ended: nothing more comes, and the words say when, from the
  // reading's request.
  void hang_up(int64_t at) {
    if (ended_) return;
    note(LineEventKind::hang_up, at);
    ended_ = true;
    if (reply_.request_at != 0) {
      reply_.late_ended = true;
      reply_.ended_ms = ms_between(reply_.request_at, at);
    }
  }
  bool ended() const { return ended_; }

  // Listens until the line has been quiet for `quiet_ms`, or limit_ms after
  // the reply's last byte came (at reply_end).
  Received listen_after(uint32_t limit_ms, int64_t reply_end,
                        uint32_t quiet_ms) {
    Received all;
    all.from = all.until = link_.now();
    const int64_t end = reply_end + limit_ms;
    while (all.until < end && !ended_) {
      const Received more =
          receive(kListenCount,
                  std::min<uint32_t>(quiet_ms, ms_between(all.until, end)));
      append(all, more);
      if (more.bytes.empty()) break;
    }
    all.until = link_.now();
    return all;
  }

  // The listening before a request, and past it while a frame it heard
  // begin is still coming, so that the request never goes out in the
  // middle of one nor at once after one; a line that never goes quiet
  // stops it at twice the listening.
  Received listen_before(uint32_t listen_ms) {
    Received all = receive(kListenCount, listen_ms);
    const int64_t cap = all.from + 2 * std::max(listen_ms, kBeforeAgainMs);
    while (!all.at.empty() && all.bytes.size() < kListenCount && !ended_) {
      const int64_t now = link_.now();
      const int64_t quiet_at = std::min(all.at.back() + kBeforeAgainMs, cap);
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
  // passed, or the line ends.
  Quiet wait_for_quiet(uint32_t& heard) {
    const int64_t start = link_.now();
    int64_t last = start;
    for (;;) {
      if (link_.stopped()) return Quiet::never;
      const int64_t now = link_.now();
      if (ms_between(last, now) >= kQuietLineMs) return Quiet::quiet;
      if (ms_between(start, now) >= kQuietCapMs) return Quiet::never;
      const uint32_t wait_ms = std::min(ms_between(now, last + kQuietLineMs),
                                        ms_between(now, start + kQuietCapMs));
      const Received more = receive(kListenCount, wait_ms);
      if (ended_) return Quiet::ended;
      heard += static_cast<uint32_t>(more.bytes.size());
      if (!more.at.empty()) last = more.at.back();
    }
  }

  // A request and its receive as the driver takes them, then what comes
  // after a whole reply, or past the deadline as the plan says. The reply
  // fields describe it when it is the reading's.
  Received ask(bool reading) {
    const Received got = link_.request();
    const int64_t request_at = got.from;
    note(LineEventKind::request, request_at, reading);
    heard(got);
    note(LineEventKind::receive_end, got.until);
    if (reading) {
      reply_.request_at = request_at;
      reply_.bytes = got.bytes;
      reply_.arrival_ms = ms_after(request_at, got.at);
      reply_.total_ms = ms_between(request_at, got.until);
      reply_.after_bytes = reply_.after_ms = 0;
      reply_.after_stopped = true;
      reply_.after_head.clear();
      reply_.late_bytes.clear();
      reply_.late_ms = reply_.last_late_ms = 0;
      reply_.late_ended = false;
      reply_.ended_ms = 0;
      reply_.listened_late = false;
    }
    if (ended_early(got, kReplyBytes, kDeadlineMs)) {
      // The receive's own end says it: no line past the deadline.
      note(LineEventKind::hang_up, got.until);
      ended_ = true;
    }
    int64_t last = got.at.empty() ? 0 : got.at.back();
    bool complete = whole(got.bytes);
    if (!complete && !ended_ && plan_.patience == Patience::listen_late) {
      // The rest of a reply, were it late; nothing of it is the driver's.
      // It ends where the listening's cover ends, counted from the
      // request, so that the driver's receive ending late does not push it
      // later.
      const uint16_t count =
          static_cast<uint16_t>(kReplyBytes - got.bytes.size());
      const uint32_t timeout_ms =
          ms_between(link_.now(), request_at + kCoveredMs);
      const Received late = receive(count, timeout_ms);
      if (reading) {
        reply_.listened_late = true;
        reply_.late_bytes = late.bytes;
        if (!late.at.empty()) {
          reply_.late_ms = ms_between(request_at, late.at.front());
          reply_.last_late_ms = ms_between(request_at, late.at.back());
        }
      }
      if (!late.at.empty()) last = late.at.back();
      complete = got.bytes.size() + late.bytes.size() == kReplyBytes;
    }
    if (complete && !ended_) {
      const Received after =
          listen_after(plan_.after_reply_ms, last, kAfterQuietMs);
      if (reading && whole(got.bytes)) {
        // What the words call the bytes after the reply: within the
        // listening the plan gives, from the reply's last byte.
        std::vector<int64_t> within;
        for (const int64_t at : after.at) {
          if (ms_between(last, at) <= plan_.after_reply_ms)
            within.push_back(at);
        }
        const AfterReply bytes_after = after_reply(
            last, within,
            std::min<int64_t>(after.until, last + static_cast<int64_t>(
                                                      plan_.after_reply_ms)));
        reply_.after_bytes = bytes_after.bytes;
        reply_.after_ms = bytes_after.ms;
        reply_.after_stopped = bytes_after.stopped;
        reply_.after_head = after.bytes.substr(0, kReplyBytes);
      }
    }
    return got;
  }

  void judge() {
    reply_.judged = judge_line(reply_.events, reply_.clean_start);
  }

  // The reading's request is settled: its own reply known, or none to
  // come that the listening could hear, or the line gone; or a request to
  // stop came, after which nothing more is asked.
  bool settled() const {
    const Judgement& judged = reply_.judged;
    if (ended_ || link_.stopped()) return true;
    if (!judged.explained) return false;
    return judged.whose == Whose::own || judged.reply_known ||
           judged.unanswered;
  }

  // What the first request heard, before a later request takes the
  // reply's place.
  void keep_first() {
    uint32_t ms = 0;
    reply_.first_replied = whole_reply_ms(reply_, ms);
    reply_.first_ms = ms;
    reply_.first_bytes = reply_.bytes + reply_.late_bytes;
    reply_.first_in_time = static_cast<uint32_t>(reply_.bytes.size());
    reply_.first_total_ms = reply_.total_ms;
  }

  // Before the request again: the line quiet kBeforeAgainMs since its last
  // byte (a line that keeps sending stops it at twice kAfterReplyMs).
  void quiet_before_again() {
    const int64_t cap = link_.now() + 2 * kAfterReplyMs;
    for (;;) {
      const int64_t now = link_.now();
      const int64_t quiet_at = last_byte_ + kBeforeAgainMs;
      if (now >= quiet_at || now >= cap || ended_) return;
      receive(kListenCount, ms_between(now, std::min(quiet_at, cap)));
    }
  }

  // The request again at once: what it heard is only for the judgement,
  // unless the line ends in it.
  void ask_at_once() {
    quiet_before_again();
    const Received again = ask(false);
    reply_.second_sent = true;
    reply_.second_replied = whole(again.bytes);
    reply_.second_ms =
        again.at.empty() ? 0 : ms_between(again.from, again.at.front());
    if (ended_early(again, kReplyBytes, kDeadlineMs)) {
      // What the second request heard is the exchange's end.
      reply_.second_ended = true;
      keep_first();
      reply_.request_at = again.from;
      reply_.bytes = again.bytes;
      reply_.arrival_ms = ms_after(again.from, again.at);
      reply_.total_ms = ms_between(again.from, again.until);
      reply_.after_bytes = 0;
      reply_.late_bytes.clear();
    }
  }

  void run() {
    reply_.events = plan_.line.events;
    reply_.carried = reply_.events.size();
    reply_.clean_start = plan_.line.clean_start;
    note(LineEventKind::open, link_.now());
    // Taken off the line here, so that none of them is read as the reply.
    const bool first = plan_.prelude == Prelude::listen_first;
    const Received before =
        listen_before(first ? kBeforeRequestMs : kBeforeAgainMs);
    reply_.listened_first = first;
    reply_.before_bytes = static_cast<uint32_t>(before.bytes.size());
    reply_.before_ms = ms_between(before.from, before.until);
    ask(true);
    judge();
    uint32_t ms = 0;
    // Nothing whole to tell by, or bytes that never stop: the cause says so.
    if (settled() || floods(reply_) || !whole_reply_ms(reply_, ms)) return;
    const bool late = plan_.patience == Patience::listen_late;
    // A scan keeps to the deadline.
    if (!late && !whole(reply_.bytes)) return;
    ask_at_once();
    judge();
    if (settled() || !late) return;
    reply_.asked_again = true;
    keep_first();
    const Quiet quiet = wait_for_quiet(reply_.quiet_heard);
    reply_.line_quiet = quiet == Quiet::quiet;
    reply_.quiet_ended = quiet == Quiet::ended;
    if (quiet != Quiet::quiet) {
      judge();
      return;
    }
    ask(true);
    judge();
    if (settled() || floods(reply_) ||
        !whole(reply_.bytes + reply_.late_bytes)) {
      return;
    }
    const bool second_replied = reply_.second_replied;
    const uint32_t second_ms = reply_.second_ms;
    ask_at_once();
    // The words tell of the first request again at once.
    reply_.second_replied = second_replied;
    reply_.second_ms = second_ms;
    judge();
  }

  void close() {
    note(LineEventKind::close, link_.now());
    judge();
    reply_.stopped = link_.stopped();
  }

 private:
  ExchangeLink& link_;
  const ExchangePlan& plan_;
  TimedReply& reply_;
  bool ended_ = false;
  int64_t last_byte_ = 0;
};

}  // namespace

TimedReply exchange_on(ExchangeLink& link, const ExchangePlan& plan) {
  TimedReply reply;
  Steps steps(link, plan, reply);
  steps.run();
  steps.close();
  return reply;
}

LineMemory line_after(const TimedReply& reply) {
  return line_memory(reply.events, reply.clean_start, reply.judged);
}

bool line_ended(const TimedReply& reply) {
  if (reply.late_ended) return true;
  return reply.bytes.size() < kReplyBytes && reply.total_ms < kEndedEarlyMs;
}

bool near_deadline(const TimedReply& reply) {
  if (reply.bytes.size() != kReplyBytes || reply.arrival_ms.empty()) {
    return false;
  }
  const uint32_t last = reply.arrival_ms.back();
  return last >= kNearDeadlineMs && last <= kDeadlineMs;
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
