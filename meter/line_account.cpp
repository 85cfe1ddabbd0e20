#include "meter/line_account.h"

#include <algorithm>
#include <cstdint>

#include "meter/reply_timing.h"

namespace meter {
namespace {

// A request without a whole reply yet.
constexpr int64_t kNoWhole = INT64_MIN;

struct Heard {
  std::string bytes;
  std::vector<int64_t> at;
};

// The driver's receive gave up well before its time: the line ended in it.
bool ended_early(const Asked& asked) {
  return receive_ended_early(asked.bytes.size(), kReplyBytes, asked.total_ms,
                             kDeadlineMs);
}

void take_late(Asked& asked, const Heard& heard) {
  asked.listened_late = true;
  asked.late_bytes = heard.bytes;
  if (heard.at.empty()) return;
  asked.late_ms = ms_between(asked.at, heard.at.front());
  asked.last_late_ms = ms_between(asked.at, heard.at.back());
}

// What came after a whole reply taken, up to `until`, where the listening
// the words count ends.
void take_after(Asked& asked, const Heard& heard, int64_t reply_end,
                int64_t until) {
  if (asked.bytes.size() != kReplyBytes) return;
  std::vector<int64_t> within;
  for (const int64_t at : heard.at) {
    if (at <= until) within.push_back(at);
  }
  const AfterReply after = after_reply(reply_end, within, until);
  asked.after_bytes = after.bytes;
  asked.after_ms = after.ms;
  asked.after_stopped = after.stopped;
  asked.after_head = heard.bytes.substr(0, kReplyBytes);
}

}  // namespace

bool receive_ended_early(size_t taken, size_t count, uint32_t ms,
                         uint32_t timeout_ms) {
  return taken < count && ms + (kDeadlineMs - kEndedEarlyMs) < timeout_ms;
}

LineAccount line_account(const std::vector<LineEvent>& events, size_t from) {
  LineAccount account;
  std::vector<Asked> asked;
  // The hang-ups, by event index, and of them those a receive's own end
  // shows.
  std::vector<size_t> hang_ups;
  std::vector<size_t> own_ends;
  Heard heard;            // since the exchange's last step
  int64_t reply_end = 0;  // the last byte of the last request's reply
  size_t quiet_from = events.size();  // where the wait for a quiet line began
  // Per request: its event, the bytes since it, and since its whole
  // reply's last byte (at `whole_end`) once it has one.
  std::vector<size_t> request_event;
  std::vector<std::vector<int64_t>> since_request, since_whole;
  std::vector<int64_t> whole_end;
  for (size_t i = from; i < events.size(); ++i) {
    const LineEvent& event = events[i];
    switch (event.kind) {
      case LineEventKind::byte:
        heard.bytes += static_cast<char>(event.byte);
        heard.at.push_back(event.at);
        if (!asked.empty()) {
          since_request.back().push_back(event.at);
          if (whole_end.back() != kNoWhole) {
            since_whole.back().push_back(event.at);
          }
        }
        break;
      case LineEventKind::request: {
        Asked one;
        one.asking = event.asking;
        one.at = event.at;
        asked.push_back(one);
        request_event.push_back(i);
        since_request.emplace_back();
        since_whole.emplace_back();
        whole_end.push_back(kNoWhole);
        heard = {};
        break;
      }
      case LineEventKind::receive_end:
        if (!asked.empty()) {
          Asked& last = asked.back();
          last.bytes = heard.bytes;
          last.arrival_ms = ms_after(last.at, heard.at);
          last.total_ms = ms_between(last.at, event.at);
          last.ended_in_receive = ended_early(last);
          reply_end = heard.at.empty() ? 0 : heard.at.back();
          if (last.bytes.size() == kReplyBytes) whole_end.back() = reply_end;
        }
        heard = {};
        break;
      case LineEventKind::hang_up:
        hang_ups.push_back(i);
        // The receive's own end, noted as it ended.
        if (!asked.empty() && asked.back().ended_in_receive &&
            events[i - 1].kind == LineEventKind::receive_end) {
          own_ends.push_back(i);
        }
        break;
      case LineEventKind::listened:
        switch (event.listening) {
          case Listening::before:
            account.before_bytes = static_cast<uint32_t>(heard.bytes.size());
            account.before_ms = ms_between(event.from, event.at);
            break;
          case Listening::late:
            if (!heard.at.empty()) reply_end = heard.at.back();
            if (asked.empty()) break;
            take_late(asked.back(), heard);
            if (asked.back().bytes.size() + heard.bytes.size() == kReplyBytes) {
              whole_end.back() = reply_end;
            }
            break;
          case Listening::after:
            if (!asked.empty()) {
              take_after(asked.back(), heard, reply_end, event.at);
            }
            break;
          case Listening::quiet:
          case Listening::never_quiet:
            account.asked_again = true;
            account.line_quiet = event.listening == Listening::quiet;
            quiet_from = i;
            break;
        }
        heard = {};
        break;
      case LineEventKind::open:
      case LineEventKind::close: heard = {}; break;
      case LineEventKind::stopped: account.stopped = true; break;
    }
  }
  for (size_t r = 0; r < asked.size(); ++r) {
    // What came after its whole reply, or after it when none came whole.
    const bool whole = whole_end[r] != kNoWhole;
    const std::vector<int64_t>& then =
        whole ? since_whole[r] : since_request[r];
    asked[r].then_bytes = static_cast<uint32_t>(then.size());
    if (!then.empty()) {
      asked[r].then_ms =
          ms_between(whole ? whole_end[r] : asked[r].at, then.back());
    }
  }
  // The reading's request: the last asked for it, unless the line ended in
  // a request again at once, which the words then tell of.
  size_t reply = asked.size();
  size_t first = asked.size();
  for (size_t r = 0; r < asked.size(); ++r) {
    const Asked& one = asked[r];
    if (one.asking == Asking::reading && first == asked.size()) first = r;
    if (one.asking == Asking::reading || one.asking == Asking::again) {
      reply = r;
    }
    if (one.asking != Asking::at_once || first == asked.size()) continue;
    if (!account.second_sent) account.second = one;
    account.second_sent = true;
    if (one.ended_in_receive) {
      account.second_ended = true;
      reply = r;
    }
  }
  if (first < asked.size()) account.first = asked[first];
  if (reply == asked.size()) return account;
  account.reply = asked[reply];
  // The line's end after the reply's receive, when no receive's own end
  // shows it.
  for (const size_t i : hang_ups) {
    if (i < request_event[reply]) continue;
    if (quiet_from < events.size() && i < quiet_from) {
      // In the wait for a quiet line: the line ended then.
      bool in_wait = true;
      for (size_t k = i; k < quiet_from; ++k) {
        if (events[k].kind == LineEventKind::listened) in_wait = false;
      }
      if (in_wait) account.quiet_ended = true;
    }
    if (std::find(own_ends.begin(), own_ends.end(), i) != own_ends.end()) {
      continue;
    }
    if (!account.late_ended) {
      account.late_ended = true;
      account.ended_ms = ms_between(account.reply.at, events[i].at);
    }
  }
  return account;
}

bool line_ended(const LineAccount& account) {
  if (account.late_ended) return true;
  return account.reply.bytes.size() < kReplyBytes &&
         account.reply.total_ms < kEndedEarlyMs;
}

bool near_deadline(const Asked& asked) {
  if (asked.bytes.size() != kReplyBytes || asked.arrival_ms.empty()) {
    return false;
  }
  const uint32_t last = asked.arrival_ms.back();
  return last >= kNearDeadlineMs && last <= kDeadlineMs;
}

bool still_coming(const LineAccount& account) {
  const Asked& reply = account.reply;
  if (reply.bytes.size() >= kReplyBytes || line_ended(account)) {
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

bool whole_reply_ms(const Asked& asked, uint32_t& ms) {
  if (asked.bytes.size() == kReplyBytes || astride_deadline(asked)) {
    ms = asked.arrival_ms.front();
    return true;
  }
  if (asked.bytes.empty() && asked.late_bytes.size() == kReplyBytes) {
    ms = asked.late_ms;
    return true;
  }
  return false;
}

bool astride_deadline(const Asked& asked) {
  return !asked.bytes.empty() && asked.bytes.size() < kReplyBytes &&
         asked.bytes.size() + asked.late_bytes.size() == kReplyBytes &&
         asked.arrival_ms.front() + kAstrideMs >= kDeadlineMs;
}

bool floods(const Asked& asked) {
  // As many bytes unasked as a receive takes at once come only from a
  // meter that sends on, even when a pause (a busy machine's) let the
  // listening end quiet.
  return asked.after_bytes > 0 &&
         (!asked.after_stopped || asked.after_bytes >= kListenCount);
}

}  // namespace meter
