// The log's status column: the causes a reading can end with, each with the
// keyword the log writes for it, and the cause of what the driver itself
// sees within its second. Below the driver and the probe alike, so that the
// probe's diagnosis (diagnosis/cause.h) and the driver's record of the
// host's readings name a cause by one keyword.
#ifndef READINGS_LOG_STATUS_H_
#define READINGS_LOG_STATUS_H_

#include <cstddef>
#include <string_view>

#include "meter/reply_meaning.h"

namespace readings {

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

struct CauseKeyword {
  Cause cause;
  std::string_view keyword;  // English, lower case, never reworded
};

/// One row per cause, in the enum's order: the keywords programs read in
/// the log's status column.
extern const CauseKeyword kCauseKeywords[];
extern const size_t kCauseKeywordCount;

/// The log's keyword for a cause; "" for a value that is no cause.
std::string_view csv_keyword(Cause cause);

/// What five bytes that came as their request's reply say: a reading, the
/// meter on HOLD, or no reading of this meter.
Cause whole_reply_cause(const meter::ReplyMeaning& meaning);

/// The cause of a reading as the driver sees it within its second, with no
/// listening before or after: the port did not open, or the reply's bytes
/// alone.
Cause driver_cause(bool port_opened, const meter::ReplyMeaning& meaning);

}  // namespace readings

#endif  // READINGS_LOG_STATUS_H_
