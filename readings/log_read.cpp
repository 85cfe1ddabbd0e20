/*
 * Turns the text of a reading log, fed in pieces cut anywhere, into Row values passed to a
 * callback. LogReader::feed cuts the bytes at LF and keeps an unfinished line in carry;
 * State::whole and State::line then strip the byte-order mark and the CR, split the fields and
 * parse them. They share one State, whose Log gathers the lists of texts, the header flag and the
 * count of skipped lines. Call finish after the last feed, or a last line without LF stays unread.
 * read_log and holds_log run the same reader over text already in memory.
 */
#include "readings/log_read.h"

#include <unordered_map>

#include "readings/log_form.h"

namespace readings {
namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t days_from_civil(int64_t y, unsigned m, unsigned d) {
  // Years run from March here, so January and February belong to the year before and a leap day
  // falls at the year's end, where it shifts no other month.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Days since 1 March. Five months from March take 153 days, which gives each month's start in
  // whole numbers: April is (153 * 1 + 2) / 5 = 31.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years are 146097 days, and 0000-03-01 lies 719468 days before 1970-01-01. For 1970-01-01
  // itself era is 4 and doe 135080: 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// Reads exactly n digits at text[at], moving on; -1 when they are not.
int digits(std::string_view text, size_t& at, size_t n) {
  // On failure at stays where it was, so a caller that reads on after a -1 must still test the
  // value; log_stamp tests its date and clock together near its end.
  if (at + n > text.size()) return -1;
  int value = 0;
  for (size_t i = 0; i < n; ++i) {
    const char c = text[at + i];
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  at += n;
  return value;
}

bool take(std::string_view text, size_t& at, std::string_view any) {
  if (at < text.size() && any.find(text[at]) != std::string_view::npos) {
    ++at;
    return true;
  }
  return false;
}

// A list of distinct texts, each kept once.
class Names {
 public:
  explicit Names(std::vector<std::string>& list) : list_(list) {}
  static constexpr uint32_t kFull = UINT32_MAX;
  // The name's number; kFull when it is new and the list holds kNamesMax.
  uint32_t of(std::string_view name) {
    // Rows mostly repeat the row before: that one is looked at first,
    // without the copy the map's look-up takes.
    if (last_ < list_.size() && list_[last_] == name) return last_;
    const uint32_t at = find(name);
    if (at != kFull) last_ = at;
    return at;
  }

 private:
  uint32_t find(std::string_view name) {
    const auto found = index_.find(std::string(name));
    if (found != index_.end()) return found->second;
    // Tested after the look-up, so that a text already listed still gets its number once the list
    // is full.
    if (list_.size() >= kNamesMax) return kFull;
    const uint32_t at = static_cast<uint32_t>(list_.size());
    list_.emplace_back(name);
    index_.emplace(list_.back(), at);
    return at;
  }

  std::vector<std::string>& list_;
  std::unordered_map<std::string, uint32_t> index_;
  uint32_t last_ = UINT32_MAX;
};

// The fields of one line, into fields; false when the line is not one
// record (a quote left open). Fields without quotes are views of the line;
// the others are undone into spare.
bool split(std::string_view line, char separator,
           std::vector<std::string_view>& fields,
           std::vector<std::string>& spare) {
  fields.clear();
  // Views of the line, quoted fields included, unless a quote is doubled
  // or stray: the form's own reading then undoes them.
  bool plain = true;
  for (size_t from = 0;;) {
    if (from < line.size() && line[from] == '"') {
      const size_t close = line.find('"', from + 1);
      // A closing quote must be followed by the separator or the line's end. In "a""b" the second
      // quote is followed by a third, so csv_record reads the line instead.
      if (close == std::string_view::npos ||
          (close + 1 < line.size() && line[close + 1] != separator)) {
        plain = false;
        break;
      }
      fields.push_back(line.substr(from + 1, close - from - 1));
      if (close + 1 == line.size()) break;
      from = close + 2;
      continue;
    }
    const size_t at = line.find(separator, from);
    const std::string_view field =
        line.substr(from, at == std::string_view::npos ? std::string_view::npos
                                                       : at - from);
    if (field.find('"') != std::string_view::npos) {
      plain = false;
      break;
    }
    fields.push_back(field);
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  if (plain) return true;
  fields.clear();
  CsvRecord record = csv_record(line, separator);
  // The record must take the whole line: a lone CR outside quotes ends it early, its length falls
  // short, and the line is refused.
  if (record.in_quotes || record.length != line.size()) return false;
  spare = std::move(record.fields);
  // These views point into spare and last until the next split refills it; those of the plain path
  // last as long as the line's own bytes.
  for (const std::string& field : spare) fields.push_back(field);
  return true;
}

bool is_header(const std::vector<std::string_view>& fields) {
  static const std::vector<std::string> columns = csv_columns();
  if (fields.size() != columns.size()) return false;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i] != columns[i]) return false;
  }
  return true;
}

// The separator of a log: the header's, else the one that splits its first
// line into the log's columns.
char separator_of(std::string_view first_line) {
  size_t commas = 0, semicolons = 0;
  for (char c : first_line) {
    commas += c == ',';
    semicolons += c == ';';
  }
  // Seven semicolons make the eight columns and settle it, however many decimal commas the row
  // holds. Failing that the more frequent mark wins, and a tie goes to the comma.
  return semicolons + 1 == kColumnCount || semicolons > commas ? ';' : ',';
}

}  // namespace

std::optional<int64_t> log_time_ms(std::string_view text) {
  const std::optional<Stamp> stamp = log_stamp(text);
  if (!stamp) return std::nullopt;
  return stamp->time_ms;
}

std::optional<Stamp> log_stamp(std::string_view text) {
  size_t at = 0;
  int year, month, day;
  // The count of leading digits tells the date's order: 4 for the year first, 2 for the day first.
  // Digits alone give npos and are refused.
  const size_t lead = text.find_first_not_of("0123456789");
  if (lead == 4) {  // 2026-12-22
    year = digits(text, at, 4);
    if (!take(text, at, "-")) return std::nullopt;
    month = digits(text, at, 2);
    if (!take(text, at, "-")) return std::nullopt;
    day = digits(text, at, 2);
  } else if (lead == 2) {  // 22/12/2026, as a spreadsheet writes it back
    day = digits(text, at, 2);
    if (!take(text, at, "/.")) return std::nullopt;
    month = digits(text, at, 2);
    if (!take(text, at, "/.")) return std::nullopt;
    year = digits(text, at, 4);
  } else {
    return std::nullopt;
  }
  if (!take(text, at, "T ")) return std::nullopt;
  const int hour = digits(text, at, 2);
  if (!take(text, at, ":")) return std::nullopt;
  const int minute = digits(text, at, 2);
  if (!take(text, at, ":")) return std::nullopt;
  const int second = digits(text, at, 2);
  int ms = 0;
  if (take(text, at, ".,")) {
    int scale = 100;
    size_t n = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      // The digits weigh 100, 10 and 1, so ".5" is 500 ms. Those past the third are read but
      // dropped: ".1239" is 123 ms.
      if (n++ < 3) ms += scale * (text[at] - '0');
      scale /= 10;
      ++at;
    }
    if (n == 0) return std::nullopt;
  }
  // The offset, when there is one, says where the clock was, and so the
  // row's true instant.
  bool has_offset = false;
  int offset = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    const int sign = text[at] == '-' ? -1 : 1;
    ++at;
    const int hours = digits(text, at, 2);
    if (hours < 0 || !take(text, at, ":")) return std::nullopt;
    const int minutes = digits(text, at, 2);
    if (minutes < 0 || hours > 23 || minutes > 59) return std::nullopt;
    has_offset = true;
    offset = sign * (hours * 60 + minutes);
  } else if (take(text, at, "Z")) {
    has_offset = true;
  }
  // Fields without their digits arrive here as -1, and leftover text keeps at short of the end. A
  // second of 60, a leap second, is accepted and counts as the next minute's start.
  if (at != text.size() || year < 0 || month < 1 || month > 12 || day < 1 ||
      day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 60) {
    return std::nullopt;
  }
  const int64_t days = days_from_civil(year, static_cast<unsigned>(month),
                                       static_cast<unsigned>(day));
  return Stamp{((days * 24 + hour) * 60 + minute) * 60000 +
                   static_cast<int64_t>(second) * 1000 + ms,
               has_offset, offset};
}

Clock clock_of(int64_t time_ms) {
  // Rounds down before 1970 too, so that rest is not negative: -1 ms gives day -1 and rest
  // 86399999, which is 23:59:59.999 on 1969-12-31.
  int64_t days =
      time_ms >= 0 ? time_ms / 86400000 : -((-time_ms + 86399999) / 86400000);
  int64_t rest = time_ms - days * 86400000;
  // civil_from_days
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  // Leap days come out before the division, or a leap year's last day would spill into the next
  // year: doe 1460 gives 1459 / 365 = 3, not 4.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
  Clock clock;
  clock.year = static_cast<int>(y);
  clock.month = static_cast<int>(m);
  clock.day = static_cast<int>(d);
  clock.hour = static_cast<int>(rest / 3600000);
  rest %= 3600000;
  clock.minute = static_cast<int>(rest / 60000);
  rest %= 60000;
  clock.second = static_cast<int>(rest / 1000);
  clock.millisecond = static_cast<int>(rest % 1000);
  return clock;
}

std::optional<Number> log_number(std::string_view text) {
  size_t at = 0;
  const bool negative = take(text, at, "-");
  double value = 0;
  size_t whole = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
    ++whole;
  }
  int decimals = 0;
  if (take(text, at, ".,")) {
    double scale = 0.1;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
      value += scale * (text[at] - '0');
      scale /= 10;
      // Trailing zeros count, so the display's precision is kept: "-0,50" gives -0.5 with 2
      // decimals.
      ++decimals;
    }
    if (decimals == 0) return std::nullopt;
  }
  // A display has at most a handful of digits: more is no reading.
  if (at != text.size() || whole == 0 || whole + decimals > 12) {
    return std::nullopt;
  }
  return Number{negative ? -value : value, decimals};
}

bool log_reply(std::string_view text, Row& row) {
  row.reply_length = 0;
  // n bytes take 3n - 1 characters, so five take 14, and 14 % 3 is 2. An empty text passes as a
  // reply of no bytes.
  if (!text.empty() && text.size() % 3 != 2) return false;
  auto nibble = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  for (size_t at = 0; at < text.size(); at += 3) {
    if (at > 0 && text[at - 1] != ' ') return false;
    if (at + 2 > text.size() || row.reply_length == kLogReplyMax) return false;
    const int high = nibble(text[at]), low = nibble(text[at + 1]);
    if (high < 0 || low < 0) return false;
    // "CB" gives 12 * 16 + 11 = 203. If a later byte fails, the bytes so far stay in row, so only
    // the returned value tells whether they are a reply.
    row.reply[row.reply_length++] = static_cast<char>(high * 16 + low);
  }
  return true;
}

struct LogReader::State {
  explicit State(std::function<void(const Row&)> on_row)
      : take(std::move(on_row)),
        units(log.units),
        ranges(log.ranges),
        statuses(log.statuses),
        ports(log.ports) {}

  void line(std::string_view text);
  // A line without its LF; the log's first loses the byte-order mark.
  void whole(std::string_view text) {
    if (line_number == 0 &&
        text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      text.remove_prefix(kByteOrderMark.size());
    }
    line(text);
  }
  void skip() {
    // line_number must already count the line, which is why feed and finish raise it before they
    // skip one that is too long.
    if (log.skipped++ == 0) log.first_skipped = line_number;
  }

  std::function<void(const Row&)> take;
  Log log;
  // These hold references to the lists in this State's own log, so a State must not be copied or
  // moved; LogReader keeps it behind a pointer.
  Names units, ranges, statuses, ports;
  std::string carry;      // the line begun in the last piece
  bool too_long = false;  // the line being read is past kLineMax
  std::vector<std::string_view> fields;
  std::vector<std::string> spare;
  char separator = 0;
  uint64_t line_number = 0;
};

void LogReader::State::line(std::string_view text) {
  ++line_number;
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  if (text.empty()) return;
  // The first line that is not empty sets the separator for the whole log, even when that line is
  // then skipped.
  if (separator == 0) separator = separator_of(text);
  if (!split(text, separator, fields, spare)) return skip();
  if (is_header(fields)) {
    log.header = true;
    return;
  }
  if (fields.size() != kColumnCount || fields[kStatus].empty()) return skip();
  const std::optional<Stamp> stamp = log_stamp(fields[kTime]);
  if (!stamp) return skip();
  Row row{};
  row.time_ms = stamp->time_ms;
  row.has_offset = stamp->has_offset;
  row.offset_minutes = stamp->offset_minutes;
  // A time of 17:05 at +01:00 loses 60 * 60000 ms and becomes 16:05 UTC.
  row.instant_ms =
      stamp->time_ms - static_cast<int64_t>(stamp->offset_minutes) * 60000;
  row.range_code = -1;
  if (!fields[kRangeCode].empty()) {
    const std::optional<Number> code = log_number(fields[kRangeCode]);
    if (!code || code->decimals != 0 || code->value < 0 || code->value > 255) {
      return skip();
    }
    row.range_code = static_cast<int>(code->value);
  }
  row.has_value = fields[kStatus] == kGoodStatus;
  if (row.has_value) {
    // The diode test's reading has a value and no unit.
    const std::optional<Number> number = log_number(fields[kValue]);
    if (!number) return skip();
    row.value = number->value;
    row.decimals = number->decimals;
  }
  row.unit = units.of(row.has_value ? fields[kUnit] : std::string_view());
  row.range = ranges.of(fields[kRange]);
  row.status = statuses.of(fields[kStatus]);
  row.port = ports.of(fields[kPort]);
  // Each look-up may already have added its text, so a row skipped here can leave new entries in
  // the lists that had room.
  if (row.unit == Names::kFull || row.range == Names::kFull ||
      row.status == Names::kFull || row.port == Names::kFull) {
    return skip();
  }
  // An unreadable reply does not cost the row: it is still handed on, with reply_known false.
  row.reply_known = log_reply(fields[kReply], row);
  take(row);
}

LogReader::LogReader(std::function<void(const Row& row)> take)
    : state_(std::make_unique<State>(std::move(take))) {}

// Defined here because unique_ptr needs the complete State to delete it.
LogReader::~LogReader() = default;

const Log& LogReader::log() const { return state_->log; }

void LogReader::feed(std::string_view piece) {
  State& s = *state_;
  while (!piece.empty()) {
    // A line is a record: a quoted field in this log never holds a line
    // end, and a cut or hand-edited one must not swallow the rows after it.
    const size_t end = piece.find('\n');
    const std::string_view part =
        piece.substr(0, end == std::string_view::npos ? end : end + 1);
    piece.remove_prefix(part.size());
    // The 2 leaves room for CR and LF. Past the limit carry is emptied, and the rest of the line
    // is dropped, piece after piece, up to its LF.
    if (!s.too_long && s.carry.size() + part.size() > kLineMax + 2) {
      s.too_long = true;
      s.carry.clear();
    }
    if (end == std::string_view::npos) {
      if (!s.too_long) s.carry.append(part);
      break;
    }
    if (s.too_long) {
      ++s.line_number;
      s.skip();
      s.too_long = false;
      continue;
    }
    // A line whole within the piece is read where it is.
    if (s.carry.empty()) {
      s.whole(part.substr(0, part.size() - 1));
    } else {
      s.carry.append(part);
      s.whole(std::string_view(s.carry).substr(0, s.carry.size() - 1));
      // Cleared only once whole has returned, since the fields it reads are views of carry.
      s.carry.clear();
    }
  }
}

void LogReader::finish() {
  State& s = *state_;
  if (s.too_long) {
    ++s.line_number;
    s.skip();
  } else if (!s.carry.empty()) {
    s.whole(s.carry);
  }
  s.carry.clear();
  s.too_long = false;
}

Log read_log(std::string_view text) {
  std::vector<Row> rows;
  // Dividing by less than a row's size reserves a little too much rather than too little: 8000
  // bytes get 125 places for about 100 rows.
  rows.reserve(text.size() / 64);  // a row takes some 80 bytes
  LogReader reader([&](const Row& row) { rows.push_back(row); });
  reader.feed(text);
  reader.finish();
  Log log = reader.log();
  log.rows = std::move(rows);
  return log;
}

bool holds_log(std::string_view head) {
  // The reader drops the mark too, but here it would hide the empty lines after it from the search
  // for the first line with text.
  if (head.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    head.remove_prefix(kByteOrderMark.size());
  }
  const size_t start = head.find_first_not_of("\r\n");
  if (start == std::string_view::npos) return false;
  const size_t end = head.find('\n', start);
  // Only that one line is read. When head ends inside it, the part present is judged as if it were
  // the whole line.
  const Log log = read_log(head.substr(
      start, end == std::string_view::npos ? end : end + 1 - start));
  return log.header || !log.rows.empty();
}

}  // namespace readings
