// What the log's writer does with the file it is given, decided from its
// first and last bytes.
#include "readings/log_resume.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "readings/log_form.h"

namespace readings {

using text::Language;

namespace {

// What a watch does with the file it is given, over a table of files.
TEST(LogResume, WhatAWatchDoesWithTheFileItIsGiven) {
  const std::string standard = csv_header(CsvForm::standard);
  const std::string sheet = csv_header(CsvForm::spreadsheet);
  // The header with its two bytes CR LF taken off and LF alone put back.
  const std::string lf = standard.substr(0, standard.size() - 2) + "\n";
  // Position 3 steps over the byte-order mark, and size - 5 leaves out both the mark and the CR
  // LF: a header of 55 bytes gives the 50 between them, then LF.
  const std::string sheet_lf = sheet.substr(3, sheet.size() - 5) + "\n";
  const std::string row =
      "2026-12-24T09:15:03.276+01:00,com1,00 01 13 CB 00,1,"
      "\"DC voltage, 2 V range\",1.234,V,ok";
  // The same reading as row but for the words of the range, so these alone can tell the language.
  const std::string french =
      "2026-12-24T09:15:03.276+01:00,com1,00 01 13 CB 00,1,"
      "\"tension continue, calibre 2 V\",1.234,V,ok";
  // Ends three characters into the quoted range name, so the quote is still open.
  const std::string cut = row.substr(0, row.find('"') + 4);
  struct Case {
    CsvForm form;
    std::string content;
    LogRefusal refusal;
    std::string line_end;
    // What must be written after the file's last whole character before a new row can start:
    // nothing after a whole line, LF alone after a final CR, a quote and the line end inside a
    // quoted field.
    std::string completion;
    // Bytes of a character begun and not finished at the end of the file: 1 for C2 alone, 2 for E2
    // 82.
    size_t cut_bytes;
    // Empty when no whole row names a range, as in a log of failed readings.
    std::optional<Language> language;
  };
  const auto en = Language::en;
  const auto fr = Language::fr;
  const auto none = std::nullopt;
  const Case cases[] = {
      {CsvForm::standard, standard, LogRefusal::none, "\r\n", "", 0, none},
      {CsvForm::standard, standard + row + "\r\n", LogRefusal::none, "\r\n", "",
       0, en},
      {CsvForm::standard, standard + french + "\r\n", LogRefusal::none, "\r\n",
       "", 0, fr},
      // The latest row that names a range tells; a failed one does not.
      {CsvForm::standard, standard + french + "\r\n" + row + "\r\nx,,,,,,,no",
       LogRefusal::none, "\r\n", "\r\n", 0, en},
      {CsvForm::standard, standard + "t,p,,,,,,no_reply\r\n", LogRefusal::none,
       "\r\n", "", 0, none},
      // A spreadsheet's save: no byte-order mark, LF; the rows follow it.
      {CsvForm::standard, lf + row + "\n", LogRefusal::none, "\n", "", 0, en},
      {CsvForm::spreadsheet, sheet_lf, LogRefusal::none, "\n", "", 0, none},
      {CsvForm::spreadsheet, sheet, LogRefusal::none, "\r\n", "", 0, none},
      {CsvForm::standard, "\xEF\xBB\xBF" + standard, LogRefusal::none, "\r\n",
       "", 0, none},
      {CsvForm::standard,
       "\"time\",\"port\",\"reply\",\"range_code\",\"range\",\"value\","
       "\"unit\",\"status\"\n",
       LogRefusal::none, "\n", "", 0, none},
      // A cut last line: closed in the file's own line end.
      {CsvForm::standard, standard + "a,b", LogRefusal::none, "\r\n", "\r\n", 0,
       none},
      {CsvForm::standard, standard + "a,b\r", LogRefusal::none, "\r\n", "\n", 0,
       none},
      {CsvForm::standard, lf + "a,b", LogRefusal::none, "\n", "\n", 0, none},
      {CsvForm::standard, standard.substr(0, standard.size() - 2),
       LogRefusal::none, "\r\n", "\r\n", 0, none},
      {CsvForm::standard, standard.substr(0, standard.size() - 1),
       LogRefusal::none, "\r\n", "\n", 0, none},
      // Inside a quoted field: a quote closes it first.
      {CsvForm::standard, standard + cut, LogRefusal::none, "\r\n", "\"\r\n", 0,
       none},
      {CsvForm::standard, standard + cut + "\r", LogRefusal::none, "\r\n",
       "\"\r\n", 0, none},
      {CsvForm::standard, lf + "a,\"b \"\"c", LogRefusal::none, "\n", "\"\n", 0,
       none},
      {CsvForm::standard, standard + "a,\"b\"", LogRefusal::none, "\r\n",
       "\r\n", 0, none},
      {CsvForm::spreadsheet, sheet + "a;\"b;", LogRefusal::none, "\r\n",
       "\"\r\n", 0, none},
      // Inside a character: its first bytes go.
      {CsvForm::standard, standard + "a,\"200 \xC2", LogRefusal::none, "\r\n",
       "\"\r\n", 1, none},
      {CsvForm::standard, standard + "a,\xE2\x82", LogRefusal::none, "\r\n",
       "\r\n", 2, none},
      {CsvForm::standard, standard + french + "\r\n\xC3", LogRefusal::none,
       "\r\n", "", 1, fr},
      // What cannot take rows safely.
      {CsvForm::standard, sheet + "a;b\r\n", LogRefusal::other_form, "", "", 0,
       none},
      {CsvForm::spreadsheet, lf, LogRefusal::other_form, "", "", 0, none},
      {CsvForm::standard, "notes\n", LogRefusal::other_header, "", "", 0, none},
      {CsvForm::standard, "time,po", LogRefusal::other_header, "", "", 0, none},
      {CsvForm::standard, standard.substr(0, standard.size() - 1) + "x",
       LogRefusal::lone_cr, "", "", 0, none},
      {CsvForm::standard, standard.substr(0, standard.size() - 2) + "x\r\n",
       LogRefusal::other_header, "", "", 0, none},
      {CsvForm::standard, standard.substr(0, standard.size() - 2) + "\r" + row,
       LogRefusal::lone_cr, "", "", 0, none},
      {CsvForm::spreadsheet, sheet_lf + "a;temp\xE9rature;b\n",
       LogRefusal::not_utf8, "", "", 0, none},
      {CsvForm::standard, standard + "a,\xED\xA0\x80\n", LogRefusal::not_utf8,
       "", "", 0, none},
  };
  for (const Case& c : cases) {
    // These files are small, so the whole content is passed as the tail and overlaps the head.
    const LogResume resume =
        log_resume(c.form, c.content.size(), c.content.substr(0, kLogHeadBytes),
                   c.content);
    EXPECT_EQ(resume.refusal, c.refusal) << c.content;
    // For a refused file only the reason is checked; the empty values in its case say nothing
    // about the other fields.
    if (c.refusal != LogRefusal::none) continue;
    EXPECT_EQ(resume.line_end, c.line_end) << c.content;
    EXPECT_EQ(resume.completion, c.completion) << c.content;
    // The flag must agree with the text of the completion. Index 0 of an empty std::string is the
    // null character, so an empty completion expects false.
    EXPECT_EQ(resume.close_quote, c.completion[0] == '"') << c.content;
    EXPECT_EQ(resume.cut_bytes, c.cut_bytes) << c.content;
    EXPECT_EQ(resume.language, c.language) << c.content;
    EXPECT_FALSE(resume.header);
  }
  // An empty file asks for a header to be written; the accepted files above already start with
  // one.
  EXPECT_TRUE(log_resume(CsvForm::standard, 0, "", "").header);
}

// The file is grown to at least twice kLogTailBytes, so the tail no longer reaches back to the
// header. The verdict has to come from the size, the first bytes and the last ones, without the
// rows between.
TEST(LogResume, ABigLogIsJudgedByItsHeadAndTail) {
  const std::string standard = csv_header(CsvForm::standard);
  const std::string row =
      "2026-12-24T09:15:03.276+01:00,com1,00 42 00 CD 00,66,"
      "\"temp\u00E9rature, calibre 200 \u00B0C\",20.5,\u00B0C,ok\r\n";
  std::string file = standard;
  while (file.size() < kLogTailBytes * 2) file += row;
  const uint64_t size = file.size() + 5;
  // The tail may begin inside a character, and end in a cut field.
  std::string tail = file.substr(file.size() - kLogTailBytes + 5);
  // find gives the first byte of a degree sign and + 1 steps past it, so the tail starts with the
  // sign's second byte, B0, alone. That must not be refused as text that is not UTF-8. The added
  // end leaves a quote open.
  tail = tail.substr(tail.find("\u00B0") + 1) + "a,\"b";
  const LogResume resume =
      log_resume(CsvForm::standard, size, file.substr(0, kLogHeadBytes), tail);
  EXPECT_EQ(resume.refusal, LogRefusal::none);
  EXPECT_EQ(resume.completion, "\"\r\n");
  // The cut last line names no whole range, so the language comes from the row before it, whose
  // range is in French.
  EXPECT_EQ(resume.language, Language::fr);
  // A last line longer than the tail is no row of the log.
  EXPECT_EQ(log_resume(CsvForm::standard, size, file.substr(0, kLogHeadBytes),
                       std::string(kLogTailBytes, 'x'))
                .refusal,
            LogRefusal::long_last_line);
}
}  // namespace
}  // namespace readings
