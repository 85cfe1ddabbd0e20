// The reading log read back: its rows' times, values, units, ranges and
// statuses, whichever form wrote it (or a spreadsheet saved it back), for
// whatever shows or replays a log. Rows that are not whole are skipped and
// counted.
#ifndef READINGS_LOG_READ_H_
#define READINGS_LOG_READ_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace readings {

/// The most reply bytes a row keeps: a reply is 5.
inline constexpr size_t kLogReplyMax = 8;

/// One row of the log. Texts that repeat (units, range words, statuses,
/// ports) are numbers into the log's own lists.
struct Row {
  int64_t time_ms;     // the row's local clock time, as milliseconds
                       // counted from 1970-01-01 00:00 on that clock
  int64_t instant_ms;  // its true instant, from 1970-01-01 00:00 UTC: the
                       // local time less its offset; the local time itself
                       // for a row without one (the spreadsheet form)
  int offset_minutes;  // the clock's offset from UTC, 0 when none
  bool has_offset;     // the time says its offset
  double value;        // on the display, in its unit; a failed row has none
  bool has_value;      // a reading: status ok, with a value (the diode
                       // test's has no unit)
  int decimals;        // the value's, as written
  int range_code;      // -1 when the reply was not decoded
  uint32_t unit;       // into Log::units ("" for a failed row and the
                       // diode test)
  uint32_t range;      // into Log::ranges
  uint32_t status;     // into Log::statuses
  uint32_t port;       // into Log::ports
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
  std::vector<std::string> ports;
  uint64_t skipped = 0;        // lines that are no whole row
  uint64_t first_skipped = 0;  // the first of them, counting from 1
  bool header = false;         // the log's header was found
};

/// The status keyword of a reading.
inline constexpr std::string_view kGoodStatus = "ok";

/// The longest line a row may take: a longer one is skipped, and only so
/// much of it is ever held.
inline constexpr size_t kLineMax = 4096;
/// The most distinct texts each of the log's lists keeps: a row that would
/// add one more is skipped, so that a log of made-up texts cannot take the
/// memory.
inline constexpr size_t kNamesMax = 4096;

/// Reads a log as its bytes come, in pieces of any size, and hands each
/// whole row to take() as it is read: either form, with or without the
/// byte-order mark, CR LF or LF, quoted or not; a header line is taken
/// wherever it is. It holds one line and the log's lists, never its rows:
/// log() has the lists, the counts and no row.
class LogReader {
 public:
  explicit LogReader(std::function<void(const Row& row)> take);
  ~LogReader();
  LogReader(const LogReader&) = delete;
  LogReader& operator=(const LogReader&) = delete;

  void feed(std::string_view piece);
  /// The last line, when the log does not end with a line end.
  void finish();
  const Log& log() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

/// Reads a whole log at once, its rows kept.
Log read_log(std::string_view text);

/// The first bytes of a file hold a reading log: its first line that is
/// not empty is the log's header or one of its rows.
bool holds_log(std::string_view head);

/// A row's time: its local clock time and, when written, its offset.
struct Stamp {
  int64_t time_ms;  // from 1970-01-01 00:00 on the local clock
  bool has_offset;
  int offset_minutes;  // east of UTC
};

/// "2026-12-22T17:05:03.123+01:00", "2026-12-22 17:05:03,123",
/// "22/12/2026 17:05:03" (a spreadsheet's own); nothing for any other
/// text.
std::optional<Stamp> log_stamp(std::string_view text);

/// log_stamp's local clock time alone.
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
