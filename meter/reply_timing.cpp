/*
 * Turns times on the link's clock into millisecond figures and recognises a line that plays the
 * request back. Each difference is taken by ms_between, so a time before its starting point counts
 * as 0.
 */
#include "meter/reply_timing.h"

#include <string>

#include "meter/protocol.h"
#include "meter/range_table.h"
#include "meter/reply_decoder.h"

namespace meter {

uint32_t ms_between(int64_t from, int64_t to) {
  return to > from ? static_cast<uint32_t>(to - from) : 0;
}

std::vector<uint32_t> ms_after(int64_t from, const std::vector<int64_t>& at) {
  std::vector<uint32_t> ms;
  ms.reserve(at.size());
  for (const int64_t time : at) ms.push_back(ms_between(from, time));
  return ms;
}

AfterReply after_reply(int64_t reply_end, const std::vector<int64_t>& at,
                       int64_t listened_until) {
  AfterReply after;
  if (at.empty()) return after;
  after.bytes = static_cast<uint32_t>(at.size());
  after.ms = ms_between(reply_end, at.back());
  after.stopped = ms_between(at.back(), listened_until) >= kAfterQuietMs;
  return after;
}

bool echoes_request(std::string_view reply, std::string_view after) {
  if (reply.empty() || reply[0] != kRequest[0]) return false;
  if (reply.size() == 1) return after.empty();
  // The meter's own frame, one byte on.
  std::string frame(reply.substr(1));
  frame += after.substr(0, kReplyBytes - frame.size());
  // Four bytes reach the range code and both halves of the display word. With only three,
  // display_word would take the second half as 0 and judge digits that never came.
  if (frame.size() < 4) return false;
  return is_meter_range(static_cast<uint8_t>(frame[1])) &&
         digits_are_decimal(display_word(frame));
}

}  // namespace meter
