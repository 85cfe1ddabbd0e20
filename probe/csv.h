// The reading log's rows, in two forms: RFC 4180 for programs (',' between
// fields, '.' in numbers, ISO 8601 times), and one that a French
// spreadsheet opens on a double-click (';', the decimal comma, a date and
// time it reads as one, UTF-8 with a byte-order mark).
#ifndef PROBE_CSV_H_
#define PROBE_CSV_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "probe/cause.h"
#include "probe/local_time.h"
#include "probe/reading_report.h"
#include "text/language.h"

namespace probe {

enum class CsvForm { standard, spreadsheet };

/// --csv-format's values: "rfc4180", and "spreadsheet" or its French name
/// "tableur"; nothing for any other.
std::optional<CsvForm> csv_form_named(std::string_view name);

/// The header row with its line end; the spreadsheet form's starts with
/// the byte-order mark.
std::string csv_header(CsvForm form);

/// One field: quoted, with its quotes doubled, when it holds the
/// separator, a quote, CR or LF; as it is otherwise.
std::string csv_field(std::string_view text, char separator = ',');

/// One row of fields, ended by CR LF.
std::string csv_row(const std::vector<std::string>& fields,
                    char separator = ',');

/// The fields of one reading's row: time, port, reply, range_code, range,
/// value, unit, status; value and unit empty unless the cause is a reading.
std::vector<std::string> log_fields(const LocalTime& time,
                                    const std::string& port,
                                    std::string_view reply,
                                    const ReplyMeaning& meaning, Cause cause,
                                    CsvForm form, text::Language language);

/// The row itself, ready to append.
std::string log_row(const LocalTime& time, const std::string& port,
                    std::string_view reply, const ReplyMeaning& meaning,
                    Cause cause, CsvForm form, text::Language language);

/// What a watch does with the file it is given, from what the file holds.
enum class LogStart {
  header,      // empty: the header goes first
  append,      // a log of this form: rows follow
  fresh_line,  // a log of this form whose last line has no line end
  other_form,  // a log of the other form: refused
  lf_header,   // this form's header ending in LF, not CR LF: refused
  not_a_log,   // something else: refused
};
/// How many of the file's first bytes log_start needs.
constexpr size_t kLogHeadBytes = 128;
LogStart log_start(CsvForm form, uint64_t size, std::string_view head,
                   char last);

}  // namespace probe

#endif  // PROBE_CSV_H_
