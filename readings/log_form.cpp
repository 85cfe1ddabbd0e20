/*
 * Turns fields into CSV rows and a CSV record back into fields. Writing goes through csv_row,
 * which quotes each field with csv_field; csv_record undoes that quoting. Both take the separator
 * as an argument, so reader and writer must be given the same one, while form_rules ties it to a
 * form.
 */
#include "readings/log_form.h"

namespace readings {
namespace {

constexpr FormRules kStandard = {',', '.', ""};
constexpr FormRules kSpreadsheet = {';', ',', "\xEF\xBB\xBF"};

// In the order of Column, which readers use as the index. A missing name would leave a null
// pointer here, which csv_columns cannot turn into a string.
constexpr const char* kColumns[kColumnCount] = {
    "time", "port", "reply", "range_code", "range", "value", "unit", "status"};

}  // namespace

const FormRules& form_rules(CsvForm form) {
  return form == CsvForm::spreadsheet ? kSpreadsheet : kStandard;
}

std::optional<CsvForm> csv_form_named(std::string_view name) {
  if (name == "rfc4180") return CsvForm::standard;
  if (name == "spreadsheet" || name == "tableur") return CsvForm::spreadsheet;
  return std::nullopt;
}

std::vector<std::string> csv_columns() {
  return {std::begin(kColumns), std::end(kColumns)};
}

char csv_separator(CsvForm form) { return form_rules(form).separator; }

std::string csv_header(CsvForm form) {
  return form_rules(form).start +
         csv_row(csv_columns(), form_rules(form).separator);
}

std::string csv_field(std::string_view text, char separator) {
  // The final '\0' only ends the set: find_first_of takes it as a C string.
  const char special[] = {separator, '"', '\r', '\n', '\0'};
  if (text.find_first_of(special) == std::string_view::npos) {
    return std::string(text);
  }
  std::string quoted = "\"";
  for (char c : text) {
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

CsvRecord csv_record(std::string_view text, char separator) {
  CsvRecord record;
  record.fields.emplace_back();
  bool quoted = false;      // inside a quoted field
  // Not the same as an empty field: after "" the field is still empty, but a further quote is then
  // plain text. With ';', "a""b";c gives a"b and c.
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
      // A view into text, valid only as long as the caller's buffer.
      record.line_end = text.substr(at, pair ? 2 : 1);
      record.length = at + record.line_end.size();
      return record;
    }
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

}  // namespace readings
