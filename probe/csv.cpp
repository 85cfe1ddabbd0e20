/*
 * Turns one reading into a row of the log and reads such rows back. A CsvForm picks the separator,
 * decimal mark and opening bytes from one table. log_row has log_fields build the texts in column
 * order, then csv_row joins them, with csv_field quoting where needed. csv_record undoes the
 * quoting one record at a time; it takes its separator from the caller and removes neither a
 * byte-order mark nor the apostrophe that as_text adds. No state is kept between calls.
 */
#include "probe/csv.h"

#include "meter/range_table.h"
#include "meter/range_words.h"

namespace probe {
namespace {

struct FormRules {
  char separator;
  char decimal;
  const char* start;  // before the header: the byte-order mark, or nothing
};

constexpr FormRules kStandard = {',', '.', ""};
constexpr FormRules kSpreadsheet = {';', ',', "\xEF\xBB\xBF"};

constexpr const FormRules& rules(CsvForm form) {
  return form == CsvForm::spreadsheet ? kSpreadsheet : kStandard;
}

// log_fields returns its values in this same order, so a column added, moved or dropped here has
// to change there too.
constexpr const char* kColumns[] = {"time",  "port",  "reply", "range_code",
                                    "range", "value", "unit",  "status"};

// A spreadsheet takes a cell that starts with one of these for a formula;
// the port's name comes from the user's settings, so it is kept as text.
std::string as_text(std::string_view text) {
  if (!text.empty() &&
      std::string_view("=+-@").find(text[0]) != std::string_view::npos) {
    return "'" + std::string(text);
  }
  return std::string(text);
}

}  // namespace

std::optional<CsvForm> csv_form_named(std::string_view name) {
  if (name == "rfc4180") return CsvForm::standard;
  if (name == "spreadsheet" || name == "tableur") return CsvForm::spreadsheet;
  return std::nullopt;
}

std::vector<std::string> csv_columns() {
  return {std::begin(kColumns), std::end(kColumns)};
}

char csv_separator(CsvForm form) { return rules(form).separator; }

std::string csv_header(CsvForm form) {
  return rules(form).start + csv_row(csv_columns(), rules(form).separator);
}

std::string csv_field(std::string_view text, char separator) {
  // The closing null ends the set for find_first_of and is not searched for itself. The result
  // depends on the separator: 1,234 stays bare between semicolons but is quoted between commas.
  const char special[] = {separator, '"', '\r', '\n', '\0'};
  if (text.find_first_of(special) == std::string_view::npos) {
    return std::string(text);
  }
  std::string quoted = "\"";
  for (char c : text) {
    // A quote inside is doubled: a"b comes out as "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string csv_row(const std::vector<std::string>& fields, char separator,
                    std::string_view line_end) {
  std::string row;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) row += separator;
    row += csv_field(fields[i], separator);
  }
  row += line_end;
  return row;
}

// Reads the first record of the text; the next one starts at record.length. With a comma as
// separator, "a""b",c and CR LF give the fields a"b and c and a length of 10. Empty text gives one
// empty field and length 0. Without a line end the record runs to the end of the text, and
// in_quotes tells whether a quote was still open there.
CsvRecord csv_record(std::string_view text, char separator) {
  CsvRecord record;
  record.fields.emplace_back();
  bool quoted = false;      // inside a quoted field
  bool field_start = true;  // nothing of this field read yet
  size_t at = 0;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    std::string& field = record.fields.back();
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (at + 1 < text.size() && text[at + 1] == '"') {
        field += '"';
        ++at;
      } else {
        quoted = false;
      }
      continue;
    }
    if (c == separator) {
      record.fields.emplace_back();
      field_start = true;
      continue;
    }
    if (c == '\n' || c == '\r') {
      const bool pair =
          c == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
      record.line_end = text.substr(at, pair ? 2 : 1);
      record.length = at + record.line_end.size();
      return record;
    }
    // A quote opens a quoted field only as its first character; later, as in a"b, it is kept as
    // text.
    if (c == '"' && field_start) {
      quoted = true;
    } else {
      field += c;
    }
    field_start = false;
  }
  record.length = at;
  record.in_quotes = quoted;
  return record;
}

std::vector<std::string> log_fields(const LocalTime& time,
                                    const std::string& port,
                                    std::string_view reply,
                                    const ReplyMeaning& meaning, Cause cause,
                                    CsvForm form, text::Language language) {
  const bool sheet = form == CsvForm::spreadsheet;
  // A value only where the cause is a reading: the five bytes of a meter
  // that sends on unasked may be out of frame.
  const bool reading = cause == Cause::ok;
  std::string value = reading ? meaning.display : "";
  for (char& c : value) {
    if (c == '.') c = rules(form).decimal;
  }
  // Code and range are filled from any decoded reply, value and unit only for an ok cause, so a
  // failed row can still show its range.
  return {sheet ? spreadsheet_time(time, rules(form).decimal) : iso8601(time),
          sheet ? as_text(port) : port,
          hex_bytes(reply),
          meaning.decoded ? std::to_string(meaning.code) : "",
          meaning.decoded ? meter::range_in_words(meaning.code, language) : "",
          value,
          reading ? meter::display_unit(meaning.code) : "",
          std::string(csv_keyword(cause))};
}

std::string log_row(const LocalTime& time, const std::string& port,
                    std::string_view reply, const ReplyMeaning& meaning,
                    Cause cause, CsvForm form, text::Language language,
                    std::string_view line_end) {
  return csv_row(log_fields(time, port, reply, meaning, cause, form, language),
                 rules(form).separator, line_end);
}

}  // namespace probe
