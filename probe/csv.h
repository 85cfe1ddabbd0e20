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

/// One row of fields, ended by this line end.
std::string csv_row(const std::vector<std::string>& fields,
                    char separator = ',', std::string_view line_end = "\r\n");

/// The log's columns, in the order of its header.
std::vector<std::string> csv_columns();

/// One record read from the start of a text: its fields with their quotes
/// undone, the bytes it takes with its line end, and that line end ("\r\n",
/// "\n", "\r" for a CR without its LF, "" when the text ends first). A
/// quote within an unquoted field is taken as it is.
struct CsvRecord {
  std::vector<std::string> fields;
  size_t length = 0;
  std::string_view line_end;
  bool in_quotes = false;  // the text ended inside a quoted field
};
CsvRecord csv_record(std::string_view text, char separator);

/// The form's separator: ',' or ';'.
char csv_separator(CsvForm form);

/// The fields of one reading's row: time, port, reply, range_code, range,
/// value, unit, status; value and unit empty unless the cause is a reading.
std::vector<std::string> log_fields(const LocalTime& time,
                                    const std::string& port,
                                    std::string_view reply,
                                    const ReplyMeaning& meaning, Cause cause,
                                    CsvForm form, text::Language language);

/// The row itself, ready to append, ended by this line end.
std::string log_row(const LocalTime& time, const std::string& port,
                    std::string_view reply, const ReplyMeaning& meaning,
                    Cause cause, CsvForm form, text::Language language,
                    std::string_view line_end = "\r\n");

}  // namespace probe

#endif  // PROBE_CSV_H_
