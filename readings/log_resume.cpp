#include "readings/log_resume.h"

#include <algorithm>

#include "meter/range_words.h"
#include "text/encoding.h"

namespace readings {
namespace {

using text::Language;

// The first column of a first line that differs from the header; the
// header's own size when they agree.
size_t first_difference(const std::vector<std::string>& line,
                        const std::vector<std::string>& columns) {
  size_t column = 0;
  while (column < line.size() && column < columns.size() &&
         line[column] == columns[column]) {
    ++column;
  }
  return line.size() == columns.size() ? column
                                       : std::min(column, columns.size());
}

struct Utf8Check {
  bool valid = true;
  size_t cut = 0;  // the bytes of a character the text ends inside
};

// Well-formed UTF-8; only the text's end may cut a character short.
Utf8Check check_utf8(std::string_view bytes) {
  Utf8Check check;
  while (!bytes.empty()) {
    const text::Utf8Start start = text::utf8_start(bytes);
    if (start.length == 0) {
      check.cut = start.cut;
      check.valid = start.cut != 0;
      return check;
    }
    bytes.remove_prefix(start.length);
  }
  return check;
}

// The language of one row, from its range in words beside its range code;
// nothing for a row that names no range, or whose words read the same in
// both languages.
std::optional<Language> row_language(std::string_view line, char separator) {
  const CsvRecord record = csv_record(line, separator);
  // A sixth field begun: the range's words are whole.
  if (record.in_quotes || record.fields.size() < 6) return std::nullopt;
  const std::string& code = record.fields[3];
  if (code.empty() || code.size() > 3 ||
      code.find_first_not_of("0123456789") != std::string::npos ||
      std::stoi(code) > 255) {
    return std::nullopt;
  }
  const auto range = static_cast<meter::RangeCode>(std::stoi(code));
  // Words that two languages share say neither.
  std::optional<Language> found;
  for (const text::LanguageRow& row : text::kLanguages) {
    if (record.fields[4] != meter::range_in_words(range, row.language))
      continue;
    if (found) return std::nullopt;
    found = row.language;
  }
  return found;
}

// The latest row's language, from the last line back.
std::optional<Language> rows_language(std::string_view rows, char separator) {
  size_t end = rows.size();
  while (true) {
    const size_t found =
        end == 0 ? std::string_view::npos : rows.rfind('\n', end - 1);
    const size_t start = found == std::string_view::npos ? 0 : found + 1;
    const auto language =
        row_language(rows.substr(start, end - start), separator);
    if (language) return language;
    if (start == 0) return std::nullopt;
    end = start - 1;
  }
}

}  // namespace

LogResume log_resume(CsvForm form, uint64_t size, std::string_view head,
                     std::string_view tail) {
  LogResume resume;
  if (size == 0) {
    resume.header = true;
    return resume;
  }
  // Either form, with or without its byte-order mark: a spreadsheet drops
  // the mark or adds one.
  if (head.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    head.remove_prefix(kByteOrderMark.size());
  }
  const std::vector<std::string> columns = csv_columns();
  const CsvForm other =
      form == CsvForm::standard ? CsvForm::spreadsheet : CsvForm::standard;
  const CsvRecord first = csv_record(head, csv_separator(form));
  if (first.fields != columns) {
    if (csv_record(head, csv_separator(other)).fields == columns) {
      resume.refusal = LogRefusal::other_form;
      return resume;
    }
    resume.refusal = LogRefusal::other_header;
    resume.first_line = first.fields;
    resume.column = first_difference(first.fields, columns);
    return resume;
  }
  const bool whole = tail.size() == size;
  if (first.line_end == "\n") {
    resume.line_end = "\n";
  } else if (first.line_end == "\r" &&
             !(whole && first.length == head.size())) {
    // A CR alone ends no line for most readers; one at the end of the file
    // is a CR LF cut short.
    resume.refusal = LogRefusal::lone_cr;
    return resume;
  }

  // The tail may begin inside a character.
  if (!whole) {
    for (int i = 0; i < 3 && !tail.empty() &&
                    (static_cast<unsigned char>(tail[0]) & 0xC0) == 0x80;
         ++i) {
      tail.remove_prefix(1);
    }
  }
  const Utf8Check utf8 = check_utf8(tail);
  if (!utf8.valid) {
    resume.refusal = LogRefusal::not_utf8;
    return resume;
  }
  resume.cut_bytes = utf8.cut;
  tail.remove_suffix(utf8.cut);

  const size_t last_end = tail.rfind('\n');
  if (last_end == std::string_view::npos && !whole) {
    resume.refusal = LogRefusal::long_last_line;
    return resume;
  }
  // The tail's first line is the header, or the end of a row.
  const size_t rows = tail.find('\n');
  if (rows != std::string_view::npos) {
    resume.language = rows_language(tail.substr(rows + 1), csv_separator(form));
  }
  if (!tail.empty() && tail.back() != '\n') {
    // A record starts the last line: an odd count of quotes in it leaves
    // it inside a quoted field, where a line end would be the field's.
    const std::string_view last =
        last_end == std::string_view::npos ? tail : tail.substr(last_end + 1);
    resume.close_quote = std::count(last.begin(), last.end(), '"') % 2 == 1;
    if (resume.close_quote) resume.completion = "\"";
    resume.completion +=
        !resume.close_quote && tail.back() == '\r' ? "\n" : resume.line_end;
  }
  return resume;
}

}  // namespace readings
