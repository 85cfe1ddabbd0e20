/*
 * Turns causes into log keywords through a table indexed by the enum's value, and derives a cause
 * from a decoded reply. The compile-time checks on the table's order and length are what let
 * csv_keyword index it without a search. driver_cause settles the open and the length, then hands
 * a whole reply to whole_reply_cause.
 */
#include "readings/log_status.h"

#include <iterator>

#include "meter/protocol.h"

namespace readings {

constexpr CauseKeyword kCauseKeywords[] = {
    {Cause::ok, "ok"},
    {Cause::no_reply, "no_reply"},
    {Cause::short_reply, "short"},
    {Cause::late, "late"},
    {Cause::not_plausible, "not_plausible"},
    {Cause::hold, "hold"},
    {Cause::flood, "flood"},
    {Cause::open_failed, "open_failed"},
    {Cause::slow, "slow"},
    {Cause::other_reader, "other_reader"},
    {Cause::unmatched, "unmatched"},
    {Cause::echo, "echo"},
    {Cause::line_ended, "line_ended"},
};
constexpr size_t kCauseKeywordCount = std::size(kCauseKeywords);

namespace {

constexpr bool in_enum_order() {
  for (size_t i = 0; i < std::size(kCauseKeywords); ++i) {
    if (kCauseKeywords[i].cause != static_cast<Cause>(i)) return false;
  }
  return true;
}
static_assert(in_enum_order(), "one row per cause, in the enum's order");
// line_ended is the enum's last cause.
static_assert(std::size(kCauseKeywords) ==
                  static_cast<size_t>(Cause::line_ended) + 1,
              "a keyword for every cause");

}  // namespace

std::string_view csv_keyword(Cause cause) {
  // A negative value wraps to a huge index, so the one upper bound below covers both ends.
  const size_t index = static_cast<size_t>(cause);
  return index < std::size(kCauseKeywords) ? kCauseKeywords[index].keyword
                                           : std::string_view();
}

Cause whole_reply_cause(const meter::ReplyMeaning& meaning) {
  if (meaning.plausible) return Cause::ok;
  return meaning.hold ? Cause::hold : Cause::not_plausible;
}

Cause driver_cause(bool port_opened, const meter::ReplyMeaning& meaning) {
  // Tested first: with no port open there are no bytes either, and the next test would call it
  // no_reply.
  if (!port_opened) return Cause::open_failed;
  if (meaning.length == 0) return Cause::no_reply;
  if (meaning.length < meter::kReplyBytes) return Cause::short_reply;
  return whole_reply_cause(meaning);
}

}  // namespace readings
