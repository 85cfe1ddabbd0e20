#include "readings/log_row.h"

#include <cstdio>

#include "meter/range_table.h"
#include "meter/range_words.h"

namespace readings {
namespace {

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

std::string iso8601(const process::LocalTime& t) {
  const int offset =
      t.utc_offset_minutes < 0 ? -t.utc_offset_minutes : t.utc_offset_minutes;
  char text[48];
  // Every field is bounded, so the text fits; snprintf cuts it otherwise.
  std::snprintf(text, sizeof text,
                "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02d:%02d", t.year,
                t.month, t.day, t.hour, t.minute, t.second, t.millisecond,
                t.utc_offset_minutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

std::string spreadsheet_time(const process::LocalTime& t, char decimal) {
  char text[48];
  // Every field is bounded, so the text fits; snprintf cuts it otherwise.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d%c%03d",
                t.year, t.month, t.day, t.hour, t.minute, t.second, decimal,
                t.millisecond);
  return text;
}

std::vector<std::string> log_fields(const process::LocalTime& time,
                                    const std::string& port,
                                    std::string_view reply,
                                    const meter::ReplyMeaning& meaning,
                                    Cause cause, CsvForm form,
                                    text::Language language) {
  const bool sheet = form == CsvForm::spreadsheet;
  // A value only where the cause is a reading: the five bytes of a meter
  // that sends on unasked may be out of frame.
  const bool reading = cause == Cause::ok;
  std::string value = reading ? meaning.display : "";
  for (char& c : value) {
    if (c == '.') c = form_rules(form).decimal;
  }
  return {
      sheet ? spreadsheet_time(time, form_rules(form).decimal) : iso8601(time),
      sheet ? as_text(port) : port,
      meter::hex_bytes(reply),
      meaning.decoded ? std::to_string(meaning.code) : "",
      meaning.decoded ? meter::range_in_words(meaning.code, language) : "",
      value,
      reading ? meter::display_unit(meaning.code) : "",
      std::string(csv_keyword(cause))};
}

std::string log_row(const process::LocalTime& time, const std::string& port,
                    std::string_view reply, const meter::ReplyMeaning& meaning,
                    Cause cause, CsvForm form, text::Language language,
                    std::string_view line_end) {
  return csv_row(log_fields(time, port, reply, meaning, cause, form, language),
                 form_rules(form).separator, line_end);
}

}  // namespace readings
