// The reading log's form, in two kinds: RFC 4180 for programs (',' between
// fields, '.' in numbers, ISO 8601 times), and one that a French
// spreadsheet opens on a double-click (';', the decimal comma, a date and
// time it reads as one, UTF-8 with a byte-order mark). Its columns, its
// header, its fields' quoting: what writes a log and what reads one.
#ifndef READINGS_LOG_FORM_H_
#define READINGS_LOG_FORM_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace readings {

enum class CsvForm { standard, spreadsheet };

struct FormRules {
  char separator;
  char decimal;
  const char* start;  // before the header: the byte-order mark, or nothing
};

/// The rules of each form.
const FormRules& form_rules(CsvForm form);

/// The byte-order mark the spreadsheet form starts with.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

/// The log's columns, in the order of its header.
enum Column : size_t {
  kTime,
  kPort,
  kReply,
  kRangeCode,
  kRange,
  kValue,
  kUnit,
  kStatus,
  kColumnCount
};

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

/// The log's columns' names, in the order of its header.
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

}  // namespace readings

#endif  // READINGS_LOG_FORM_H_
