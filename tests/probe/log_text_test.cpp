// The texts of the reading log: CSV quoting in both forms, time stamps,
// the row, what a watch does with the file it is given, why it did not
// open or could not be written.
#include <gtest/gtest.h>

#include "probe/csv.h"
#include "probe/diagnosis_names.h"
#include "probe/local_time.h"
#include "probe/log_resume.h"
#include "probe/log_words.h"

namespace probe {

using text::Language;

namespace {

TEST(Csv, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(csv_field("1.234"), "1.234");
  EXPECT_EQ(csv_field(""), "");
  EXPECT_EQ(csv_field("DC voltage, 2 V range"), "\"DC voltage, 2 V range\"");
  EXPECT_EQ(csv_field("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(csv_field("two\r\nlines"), "\"two\r\nlines\"");
  EXPECT_EQ(csv_field("\u00B0C"), "\u00B0C");
  EXPECT_EQ(csv_row({"a", "b,c", ""}), "a,\"b,c\",\r\n");
  // The spreadsheet form quotes for its own separator only.
  EXPECT_EQ(csv_row({"a;b", "c,d", "1,5"}, ';'), "\"a;b\";c,d;1,5\r\n");
}

TEST(Csv, BothHeadersHaveTheSameColumns) {
  EXPECT_EQ(csv_header(CsvForm::standard),
            "time,port,reply,range_code,range,value,unit,status\r\n");
  EXPECT_EQ(
      csv_header(CsvForm::spreadsheet),
      "\xEF\xBB\xBFtime;port;reply;range_code;range;value;unit;status\r\n");
}

TEST(LogOpenProblem, EachProblemChoosesItsReason) {
  using log_file::OpenProblem;
  struct Case {
    OpenProblem problem;
    uint32_t code;
    const char* code_name;
    const text::Message* message;
    std::vector<std::string> values;
  };
  const Case cases[] = {
      {OpenProblem::none, 0, "errno 0", nullptr, {}},
      {OpenProblem::permission, 13, "EACCES", &kPermission, {"EACCES"}},
      {OpenProblem::no_folder, 2, "ENOENT", &kNoFolder, {"ENOENT"}},
      // A log to draw that is not there.
      {OpenProblem::no_file, 2, "ENOENT", &kNoFile, {"ENOENT"}},
      {OpenProblem::not_plain_file,
       21,
       "EISDIR",
       &kNotPlainFileCode,
       {"EISDIR"}},
      // Opened, but a terminal or a pipe: no code to show.
      {OpenProblem::not_plain_file, 0, "errno 0", &kNotPlainFile, {}},
      {OpenProblem::in_use,
       32,
       "GetLastError 32",
       &kInUse,
       {"GetLastError 32"}},
      {OpenProblem::other, 30, "EROFS", &kRefused, {"EROFS"}},
  };
  for (const Case& c : cases) {
    log_file::Opened opened;
    opened.problem = c.problem;
    opened.system_code = c.code;
    const text::Chosen chosen = log_open_problem_choice(opened, c.code_name);
    EXPECT_EQ(chosen.message, c.message) << c.code_name;
    EXPECT_EQ(chosen.values, c.values) << c.code_name;
  }
}

TEST(LogOpenProblem, TheWholeReason) {
  log_file::Opened opened;
  opened.problem = log_file::OpenProblem::in_use;
  opened.system_code = 32;
  EXPECT_EQ(log_open_problem_words(opened, "GetLastError 32", Language::en),
            "another program has it open (GetLastError 32); close it there "
            "first");
  EXPECT_EQ(log_open_problem_words(opened, "GetLastError 32", Language::fr),
            "un autre programme l'a ouvert (GetLastError 32) ; fermez-le "
            "d'abord");
  opened.problem = log_file::OpenProblem::none;
  EXPECT_EQ(log_open_problem_words(opened, "errno 0", Language::en), "");
}

TEST(LocalTime, Iso8601WithMillisecondsAndOffset) {
  EXPECT_EQ(iso8601({2026, 12, 22, 17, 5, 3, 7, 60}),
            "2026-12-22T17:05:03.007+01:00");
  EXPECT_EQ(iso8601({2026, 1, 2, 3, 4, 5, 999, -570}),
            "2026-01-02T03:04:05.999-09:30");
  EXPECT_EQ(iso8601({2026, 6, 1, 0, 0, 0, 0, 0}),
            "2026-06-01T00:00:00.000+00:00");
}

TEST(LocalTime, ASpreadsheetDateAndTime) {
  EXPECT_EQ(spreadsheet_time({2026, 12, 22, 17, 5, 3, 7, 60}, ','),
            "2026-12-22 17:05:03,007");
  EXPECT_EQ(spreadsheet_time({2026, 1, 2, 3, 4, 5, 999, -570}, '.'),
            "2026-01-02 03:04:05.999");
}

TEST(LogRow, ValueAndUnitOnlyForAReadingInEitherForm) {
  const LocalTime time = {2026, 12, 22, 17, 5, 3, 7, 60};
  struct Case {
    std::string reply;
    Cause cause;
    std::vector<std::string> fields;  // reply to status
    std::string spreadsheet_value;
  };
  const Case cases[] = {
      {std::string("\x00\x01\x13\xCB\x00", 5),
       Cause::ok,
       {"00 01 13 CB 00", "1", "DC voltage, 2 V range", "1.234", "V", "ok"},
       "1,234"},
      {std::string("\x00\x05\x12\x4B\x00", 5),
       Cause::ok,
       {"00 05 12 4B 00", "5", "Frequency, kHz range", "12.34", "kHz", "ok"},
       "12,34"},
      {"", Cause::no_reply, {"", "", "", "", "", "no_reply"}, ""},
      {"", Cause::open_failed, {"", "", "", "", "", "open_failed"}, ""},
      {std::string("\x00\x01", 2),
       Cause::short_reply,
       {"00 01", "", "", "", "", "short"},
       ""},
      {std::string("\x00\x01\x13", 3),
       Cause::short_reply,
       {"00 01 13", "1", "DC voltage, 2 V range", "", "", "short"},
       ""},
      {std::string("\x00\x07\x13\xCB\x00", 5),
       Cause::not_plausible,
       {"00 07 13 CB 00", "7", "a code this meter does not send", "", "",
        "not_plausible"},
       ""},
      // HOLD: no value the driver can use.
      {std::string("\x00\xFF\x01\x20\x00", 5),
       Cause::hold,
       {"00 FF 01 20 00", "255", "Hold (display frozen)", "", "", "hold"},
       ""},
      // Five good bytes from a meter that sends on unasked may be out of
      // frame: no value, and the cause says why.
      {std::string("\x00\x01\x13\xCB\x00", 5),
       Cause::flood,
       {"00 01 13 CB 00", "1", "DC voltage, 2 V range", "", "", "flood"},
       ""},
      {std::string("\x00\x01\x13\xCB", 4),
       Cause::slow,
       {"00 01 13 CB", "1", "DC voltage, 2 V range", "", "", "slow"},
       ""},
  };
  for (const Case& c : cases) {
    const ReplyMeaning meaning = interpret_reply(c.reply);
    std::vector<std::string> expected = {"2026-12-22T17:05:03.007+01:00",
                                         "/dev/ttyUSB0"};
    expected.insert(expected.end(), c.fields.begin(), c.fields.end());
    EXPECT_EQ(log_fields(time, "/dev/ttyUSB0", c.reply, meaning, c.cause,
                         CsvForm::standard, Language::en),
              expected);
    expected[0] = "2026-12-22 17:05:03,007";
    expected[5] = c.spreadsheet_value;
    EXPECT_EQ(log_fields(time, "/dev/ttyUSB0", c.reply, meaning, c.cause,
                         CsvForm::spreadsheet, Language::en),
              expected);
  }
}

TEST(LogRow, APortNameIsNeverASpreadsheetFormula) {
  const LocalTime time = {2026, 12, 22, 17, 5, 3, 7, 60};
  const ReplyMeaning meaning = interpret_reply("");
  for (const char* port : {"=1+1", "+1", "-1", "@SUM(A1)"}) {
    EXPECT_EQ(log_fields(time, port, "", meaning, Cause::no_reply,
                         CsvForm::spreadsheet, Language::fr)[1],
              std::string("'") + port);
    // Programs read the default form: the name stays as it is.
    EXPECT_EQ(log_fields(time, port, "", meaning, Cause::no_reply,
                         CsvForm::standard, Language::fr)[1],
              port);
  }
}

TEST(Csv, ARecordReadBackAsAReaderReadsIt) {
  struct Case {
    std::string text;
    std::vector<std::string> fields;
    std::string line_end;
    bool in_quotes;
  };
  const Case cases[] = {
      {"a,\"b,c\",\r\nnext", {"a", "b,c", ""}, "\r\n", false},
      {"a;\"say \"\"hi\"\"\";c\n", {"a", "say \"hi\"", "c"}, "\n", false},
      {"\"two\r\nlines\",x", {"two\r\nlines", "x"}, "", false},
      {"a,\"cut", {"a", "cut"}, "", true},
      {"a,\"cut \"\"", {"a", "cut \""}, "", true},
      {"ab\"c,d\r", {"ab\"c", "d"}, "\r", false},
      {"a\rb", {"a"}, "\r", false},
  };
  for (const Case& c : cases) {
    const char separator = c.text.find(';') != std::string::npos ? ';' : ',';
    const CsvRecord record = csv_record(c.text, separator);
    EXPECT_EQ(record.fields, c.fields) << c.text;
    EXPECT_EQ(record.line_end, c.line_end) << c.text;
    EXPECT_EQ(record.in_quotes, c.in_quotes) << c.text;
  }
  EXPECT_EQ(csv_record("a,b\r\nc", ',').length, 5u);
  EXPECT_EQ(csv_row({"a", "b"}, ';', "\n"), "a;b\n");
}

// What a watch does with the file it is given, over a table of files.
TEST(LogResume, WhatAWatchDoesWithTheFileItIsGiven) {
  const std::string standard = csv_header(CsvForm::standard);
  const std::string sheet = csv_header(CsvForm::spreadsheet);
  const std::string lf = standard.substr(0, standard.size() - 2) + "\n";
  const std::string sheet_lf = sheet.substr(3, sheet.size() - 5) + "\n";
  const std::string row =
      "2026-12-24T09:15:03.276+01:00,com1,00 01 13 CB 00,1,"
      "\"DC voltage, 2 V range\",1.234,V,ok";
  const std::string french =
      "2026-12-24T09:15:03.276+01:00,com1,00 01 13 CB 00,1,"
      "\"tension continue, calibre 2 V\",1.234,V,ok";
  const std::string cut = row.substr(0, row.find('"') + 4);
  struct Case {
    CsvForm form;
    std::string content;
    LogRefusal refusal;
    std::string line_end;
    std::string completion;
    size_t cut_bytes;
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
    const LogResume resume =
        log_resume(c.form, c.content.size(), c.content.substr(0, kLogHeadBytes),
                   c.content);
    EXPECT_EQ(resume.refusal, c.refusal) << c.content;
    if (c.refusal != LogRefusal::none) continue;
    EXPECT_EQ(resume.line_end, c.line_end) << c.content;
    EXPECT_EQ(resume.completion, c.completion) << c.content;
    EXPECT_EQ(resume.close_quote, c.completion[0] == '"') << c.content;
    EXPECT_EQ(resume.cut_bytes, c.cut_bytes) << c.content;
    EXPECT_EQ(resume.language, c.language) << c.content;
    EXPECT_FALSE(resume.header);
  }
  EXPECT_TRUE(log_resume(CsvForm::standard, 0, "", "").header);
}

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
  tail = tail.substr(tail.find("\u00B0") + 1) + "a,\"b";
  const LogResume resume =
      log_resume(CsvForm::standard, size, file.substr(0, kLogHeadBytes), tail);
  EXPECT_EQ(resume.refusal, LogRefusal::none);
  EXPECT_EQ(resume.completion, "\"\r\n");
  EXPECT_EQ(resume.language, Language::fr);
  // A last line longer than the tail is no row of the log.
  EXPECT_EQ(log_resume(CsvForm::standard, size, file.substr(0, kLogHeadBytes),
                       std::string(kLogTailBytes, 'x'))
                .refusal,
            LogRefusal::long_last_line);
}

TEST(LogWords, WhyARowCouldNotBeWritten) {
  using log_file::WriteProblem;
  EXPECT_EQ(
      log_write_problem_words(WriteProblem::disk_full, "ENOSPC", Language::en),
      "the disk is full (ENOSPC)");
  EXPECT_EQ(
      log_write_problem_words(WriteProblem::too_large, "EFBIG", Language::fr),
      "le fichier a atteint sa taille maximale (EFBIG)");
  EXPECT_EQ(log_write_problem_words(WriteProblem::other, "EIO", Language::en),
            "the system refused it (EIO)");
}

TEST(LogWords, ARefusedFileSaysWhatToGive) {
  LogResume resume;
  resume.refusal = LogRefusal::other_form;
  EXPECT_EQ(log_refusal_words(resume, CsvForm::standard, "r.csv", Language::fr),
            "tes2730-probe : r.csv est un relev\u00E9 de l'autre forme "
            "(tableur) ; pour y ajouter, donnez --csv-format tableur, ou "
            "donnez un autre fichier");
  EXPECT_EQ(
      log_refusal_words(resume, CsvForm::spreadsheet, "r.csv", Language::en),
      "tes2730-probe: r.csv is a log of the other form (rfc4180); "
      "append to it with --csv-format rfc4180, or give another file");
  // The exact difference, never the header beside the very line.
  struct Case {
    std::string first_line;
    const char* en;
  };
  const Case cases[] = {
      {"my notes\n",
       "tes2730-probe: n.csv is not a reading log: column 1 of its first line "
       "is \"my notes\" where the log's header has \"time\"; give a new "
       "file"},
      {"time,port,reply,range_code,range,value,unit\r\n",
       "tes2730-probe: n.csv is not a reading log: its first line ends after "
       "column 7 (\"unit\"), where the log's header goes on with \"status\"; "
       "give a new file"},
      {"time,port,reply,range_code,range,value,unit,status,notes\r\n",
       "tes2730-probe: n.csv is not a reading log: its first line has a "
       "column 9 (\"notes\") after the log's header's last, \"status\"; give "
       "a new file"},
      // The file's text cannot move the terminal.
      {"\x1B[2J,port\n",
       "tes2730-probe: n.csv is not a reading log: column 1 of its first line "
       "is \"\\x1B[2J\" where the log's header has \"time\"; give a new "
       "file"},
  };
  for (const Case& c : cases) {
    resume = log_resume(CsvForm::standard, c.first_line.size(), c.first_line,
                        c.first_line);
    ASSERT_EQ(resume.refusal, LogRefusal::other_header) << c.first_line;
    EXPECT_EQ(
        log_refusal_words(resume, CsvForm::standard, "n.csv", Language::en),
        c.en);
  }
  resume = log_resume(CsvForm::standard, 9, "my notes\n", "my notes\n");
  EXPECT_EQ(
      log_refusal_words(resume, CsvForm::standard, "n.csv", Language::fr),
      "tes2730-probe : n.csv n'est pas un relev\u00E9 : la colonne 1 de sa "
      "premi\u00E8re ligne est \u00AB my notes \u00BB l\u00E0 o\u00F9 "
      "l'en-t\u00EAte du relev\u00E9 a \u00AB time \u00BB ; donnez un "
      "nouveau fichier");
  EXPECT_EQ(
      log_refusal_words(LogResume(), CsvForm::standard, "r.csv", Language::en),
      "");
}

TEST(LogWords, WhatTheWatchDidToTheFileSaysSo) {
  LogResume resume;
  resume.completion = "\"\r\n";
  resume.close_quote = true;
  resume.cut_bytes = 1;
  resume.language = Language::fr;
  EXPECT_EQ(log_resume_words(resume, "r.csv", Language::en),
            "tes2730-probe: r.csv ended in the middle of a character; the "
            "bytes of its beginning are removed\n"
            "tes2730-probe: r.csv ended inside a quoted field (its last line "
            "is incomplete); a quote closes the field, and the readings start "
            "on a new line\n"
            "tes2730-probe: r.csv is a log in French: these readings are "
            "logged in French too\n");
  resume.language = Language::en;
  resume.cut_bytes = 0;
  EXPECT_EQ(log_resume_words(resume, "r.csv", Language::fr),
            "tes2730-probe : r.csv finissait dans un champ entre guillemets "
            "(sa derni\u00E8re ligne est incompl\u00E8te) ; un guillemet ferme "
            "le champ, et les lectures commencent sur une nouvelle ligne\n"
            "tes2730-probe : r.csv est un relev\u00E9 en anglais : ces "
            "lectures y sont aussi \u00E9crites en anglais\n");
  resume.close_quote = false;
  resume.completion = "\r\n";
  EXPECT_EQ(log_resume_words(resume, "r.csv", Language::en),
            "tes2730-probe: r.csv did not end with a line end (its last line "
            "is incomplete); the readings start on a new line\n");
  // Nothing done, and the user's own language: nothing said.
  EXPECT_EQ(log_resume_words(LogResume(), "r.csv", Language::en), "");
  resume = LogResume();
  resume.language = Language::fr;
  EXPECT_EQ(log_resume_words(resume, "r.csv", Language::fr), "");
}

}  // namespace
}  // namespace probe
