// The timed exchange's steps on a link, each recorded as events.
#include <algorithm>
#include <utility>

#include "meter/protocol.h"
#include "meter/timed_exchange.h"

namespace meter {
namespace {

bool whole(const std::string& bytes) { return bytes.size() == kReplyBytes; }

bool ended_early(const Received& got, size_t count, uint32_t timeout_ms) {
  return receive_ended_early(got.bytes.size(), count,
                             ms_between(got.from, got.until), timeout_ms);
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

  void note(LineEventKind kind, int64_t at, Asking asking = Asking::earlier) {
    LineEvent event;
    event.kind = kind;
    event.at = at;
    event.asking = asking;
    reply_.events.push_back(event);
  }

  // A listening of the exchange's own ended: its bytes are those recorded
  // since its step before.
  void listened(Listening listening, int64_t from, int64_t until) {
    LineEvent event;
    event.kind = LineEventKind::listened;
    event.listening = listening;
    event.from = from;
    event.at = until;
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

  // The line ended: nothing more comes.
  void hang_up(int64_t at) {
    if (ended_) return;
    note(LineEventKind::hang_up, at);
    ended_ = true;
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

  // Listens until no byte has come for kQuietLineMs, or kQuietCapMs have
  // passed, or the line ends; whether the line went quiet.
  bool wait_for_quiet() {
    const int64_t start = link_.now();
    int64_t last = start;
    int64_t now = start;
    for (;;) {
      if (link_.stopped()) break;
      now = link_.now();
      if (ms_between(last, now) >= kQuietLineMs) {
        listened(Listening::quiet, start, now);
        return true;
      }
      if (ms_between(start, now) >= kQuietCapMs) break;
      const uint32_t wait_ms = std::min(ms_between(now, last + kQuietLineMs),
                                        ms_between(now, start + kQuietCapMs));
      const Received more = receive(kListenCount, wait_ms);
      if (ended_) {
        now = more.until;
        break;
      }
      if (!more.at.empty()) last = more.at.back();
    }
    listened(Listening::never_quiet, start, now);
    return false;
  }

  // A request and its receive as the driver takes them, then what comes
  // after a whole reply, or past the deadline as the plan says.
  Received ask(Asking asking) {
    const Received got = link_.request();
    const int64_t request_at = got.from;
    note(LineEventKind::request, request_at, asking);
    heard(got);
    note(LineEventKind::receive_end, got.until);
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
      listened(Listening::late, late.from, late.until);
      if (!late.at.empty()) last = late.at.back();
      complete = got.bytes.size() + late.bytes.size() == kReplyBytes;
    }
    // A request asked only for the judgement is listened after only while
    // the judgement needs more: its bytes tell the words nothing.
    if (complete && !ended_ && (asking != Asking::at_once || !settled_now())) {
      const Received after =
          listen_after(plan_.after_reply_ms, last, kAfterQuietMs);
      // What the words call the bytes after the reply: within the
      // listening the plan gives, from the reply's last byte.
      listened(
          Listening::after, after.from,
          std::min<int64_t>(after.until,
                            last + static_cast<int64_t>(plan_.after_reply_ms)));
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

  bool settled_now() {
    judge();
    return settled();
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
    ask(Asking::at_once);
  }

  // What the record says so far.
  LineAccount account() const { return line_account(reply_); }

  void run() {
    reply_.events = plan_.line.events;
    reply_.carried = reply_.events.size();
    reply_.clean_start = plan_.line.clean_start;
    note(LineEventKind::open, link_.now());
    // Taken off the line here, so that none of them is read as the reply.
    const bool first = plan_.prelude == Prelude::listen_first;
    const Received before =
        listen_before(first ? kBeforeRequestMs : kBeforeAgainMs);
    listened(Listening::before, before.from, before.until);
    ask(Asking::reading);
    judge();
    uint32_t ms = 0;
    // Nothing whole to tell by, or bytes that never stop: the cause says so.
    const Asked reading = account().reply;
    if (settled() || floods(reading) || !whole_reply_ms(reading, ms)) return;
    const bool late = plan_.patience == Patience::listen_late;
    // A scan keeps to the deadline.
    if (!late && !whole(reading.bytes)) return;
    ask_at_once();
    judge();
    if (settled() || !late) return;
    if (!wait_for_quiet()) {
      judge();
      return;
    }
    ask(Asking::again);
    judge();
    const Asked again = account().reply;
    if (settled() || floods(again) || !whole(again.bytes + again.late_bytes)) {
      return;
    }
    ask_at_once();
    judge();
  }

  void close() {
    const int64_t now = link_.now();
    if (link_.stopped()) note(LineEventKind::stopped, now);
    note(LineEventKind::close, now);
    judge();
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

LineAccount line_account(const TimedReply& reply) {
  return line_account(reply.events, reply.carried);
}

}  // namespace meter
