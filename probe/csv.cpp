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

std::string csv_header(CsvForm form) {
  std::vector<std::string> columns(std::begin(kColumns), std::end(kColumns));
  return rules(form).start + csv_row(columns, rules(form).separator);
}

std::string csv_field(std::string_view text, char separator) {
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

std::string csv_row(const std::vector<std::string>& fields, char separator) {
  std::string row;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) row += separator;
    row += csv_field(fields[i], separator);
  }
  row += "\r\n";
  return row;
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
                    Cause cause, CsvForm form, text::Language language) {
  return csv_row(log_fields(time, port, reply, meaning, cause, form, language),
                 rules(form).separator);
}

LogStart log_start(CsvForm form, uint64_t size, std::string_view head,
                   char last) {
  if (size == 0) return LogStart::header;
  const CsvForm other =
      form == CsvForm::standard ? CsvForm::spreadsheet : CsvForm::standard;
  if (head.rfind(csv_header(form), 0) == 0) {
    return last == '\n' ? LogStart::append : LogStart::fresh_line;
  }
  if (head.rfind(csv_header(other), 0) == 0) return LogStart::other_form;
  // Rows of CR LF after a line of LF would make a file of two line ends,
  // which not every reader takes.
  std::string lf_header = csv_header(form);
  lf_header.replace(lf_header.size() - 2, 2, "\n");
  if (head.rfind(lf_header, 0) == 0) return LogStart::lf_header;
  return LogStart::not_a_log;
}

}  // namespace probe
