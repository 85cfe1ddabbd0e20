// The reading log read back: its rows' times, values, units, ranges and
// statuses, whichever form wrote it (or a spreadsheet saved it back), for
// whatever shows or replays a log. Rows that are not whole are skipped and
// counted.
#ifndef READINGS_LOG_READ_H_
#define READINGS_LOG_READ_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace readings {

/// The most reply bytes a row keeps: a reply is 5.
inline constexpr size_t kLogReplyMax = 8;

/// One row of the log. Texts that repeat (units, range words, statuses)
/// are numbers into the log's own lists.
struct Row {
  int64_t time_ms;  // the row's local clock time, as milliseconds
                    // counted from 1970-01-01 00:00 on that clock
  double value;     // on the display, in its unit; a failed row has none
  bool has_value;   // a reading: status ok, with a value (the diode
                    // test's has no unit)
  int decimals;     // the value's, as written
  int range_code;   // -1 when the reply was not decoded
  uint32_t unit;    // into Log::units ("" for a failed row and the
                    // diode test)
  uint32_t range;   // into Log::ranges
  uint32_t status;  // into Log::statuses
  // The reply's bytes as the meter sent them, for a replay: reply_known
  // when the column is hex bytes ("00 01 13 CB 00", or empty for none)
  // that fit.
  bool reply_known;
  uint8_t reply_length;
  char reply[kLogReplyMax];
};

struct Log {
  std::vector<Row> rows;
  std::vector<std::string> units;
  std::vector<std::string> ranges;
  std::vector<std::string> statuses;
  uint64_t skipped = 0;        // lines that are no whole row
  uint64_t first_skipped = 0;  // the first of them, counting from 1
  bool header = false;         // the log's header was found
};

/// The status keyword of a reading.
inline constexpr std::string_view kGoodStatus = "ok";

/// Reads a whole log: either form, with or without the byte-order mark,
/// CR LF or LF, quoted or not. A header line is taken wherever it is.
Log read_log(std::string_view text);

/// The first bytes of a file hold a reading log: its first line that is
/// not empty is the log's header or one of its rows.
bool holds_log(std::string_view head);

/// "2026-12-22T17:05:03.123+01:00", "2026-12-22 17:05:03,123",
/// "22/12/2026 17:05:03" (a spreadsheet's own): the local clock time in
/// milliseconds from 1970-01-01 00:00; nothing for any other text.
std::optional<int64_t> log_time_ms(std::string_view text);

/// "00 01 13 CB 00" into row's reply; false for any other text, or more
/// than kLogReplyMax bytes.
bool log_reply(std::string_view text, Row& row);

/// "1.234", "-0,50", "12": a display's number with either decimal mark,
/// and its decimals; nothing for any other text.
struct Number {
  double value;
  int decimals;
};
std::optional<Number> log_number(std::string_view text);

/// The calendar date and clock of a time from log_time_ms.
struct Clock {
  int year, month, day, hour, minute, second, millisecond;
};
Clock clock_of(int64_t time_ms);

}  // namespace readings

#endif  // READINGS_LOG_READ_H_
