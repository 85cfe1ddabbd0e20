// The texts of the reading log: CSV quoting in both forms, time stamps,
// the row, what a watch does with the file it is given, why it did not
// open or could not be written.
#include <gtest/gtest.h>

#include "probe/csv.h"
#include "probe/local_time.h"
#include "probe/log_words.h"
#include "probe/port_words.h"
#include "probe/reading_report.h"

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

TEST(LogOpenProblem, TheRealReasonInBothLanguages) {
  using log_file::OpenProblem;
  struct Case {
    OpenProblem problem;
    uint32_t code;
    const char* code_name;
    const char* en;
    const char* fr;
  };
  const Case cases[] = {
      {OpenProblem::permission, 13, "EACCES", "permission denied (EACCES)",
       "permission refus\u00E9e (EACCES)"},
      {OpenProblem::no_folder, 2, "ENOENT", "no such folder (ENOENT)",
       "aucun dossier de ce nom (ENOENT)"},
      {OpenProblem::not_plain_file, 21, "EISDIR",
       "it is not a plain file (EISDIR)",
       "ce n'est pas un fichier ordinaire (EISDIR)"},
      // Opened, but a terminal or a pipe: no code to show.
      {OpenProblem::not_plain_file, 0, "errno 0", "it is not a plain file",
       "ce n'est pas un fichier ordinaire"},
      {OpenProblem::in_use, 32, "GetLastError 32",
       "another program has it open (GetLastError 32); close it there first",
       "un autre programme l'a ouvert (GetLastError 32) ; fermez-le d'abord"},
      {OpenProblem::other, 30, "EROFS", "the system refused it (EROFS)",
       "le syst\u00E8me l'a refus\u00E9 (EROFS)"},
  };
  for (const Case& c : cases) {
    log_file::Opened opened;
    opened.problem = c.problem;
    opened.system_code = c.code;
    EXPECT_EQ(log_open_problem_words(opened, c.code_name, Language::en), c.en);
    EXPECT_EQ(log_open_problem_words(opened, c.code_name, Language::fr), c.fr);
  }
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

TEST(LogStart, WhatAWatchDoesWithTheFileItIsGiven) {
  const std::string standard = csv_header(CsvForm::standard);
  const std::string sheet = csv_header(CsvForm::spreadsheet);
  const std::string earlier = "time,port,reply,range_code,range,value,unit\r\n";
  struct Case {
    CsvForm form;
    std::string content;
    LogStart start;
  };
  const Case cases[] = {
      {CsvForm::standard, "", LogStart::header},
      {CsvForm::spreadsheet, "", LogStart::header},
      {CsvForm::standard, standard, LogStart::append},
      {CsvForm::standard, standard + "a,b\r\n", LogStart::append},
      {CsvForm::standard, standard + "a,b\n", LogStart::append},
      {CsvForm::standard, standard + "a,b", LogStart::fresh_line},
      {CsvForm::standard, standard + "a,b\r", LogStart::fresh_line},
      {CsvForm::spreadsheet, sheet + "a;b\r\n", LogStart::append},
      {CsvForm::spreadsheet, sheet + "a;", LogStart::fresh_line},
      {CsvForm::standard, sheet + "a;b\r\n", LogStart::other_form},
      {CsvForm::spreadsheet, standard, LogStart::other_form},
      {CsvForm::standard, earlier + "a,b\r\n", LogStart::not_a_log},
      {CsvForm::standard, "time,po", LogStart::not_a_log},
      {CsvForm::spreadsheet, sheet.substr(3), LogStart::not_a_log},
      {CsvForm::standard, "notes\n", LogStart::not_a_log},
      // The header with LF alone: named, not taken for another file.
      {CsvForm::standard,
       "time,port,reply,range_code,range,value,unit,status\n",
       LogStart::lf_header},
      {CsvForm::standard,
       "time,port,reply,range_code,range,value,unit,status\na,b\n",
       LogStart::lf_header},
      {CsvForm::spreadsheet, sheet.substr(0, sheet.size() - 2) + "\n" + "a;b\n",
       LogStart::lf_header},
  };
  for (const Case& c : cases) {
    const std::string head = c.content.substr(0, kLogHeadBytes);
    const char last = c.content.empty() ? '\0' : c.content.back();
    EXPECT_EQ(log_start(c.form, c.content.size(), head, last), c.start)
        << c.content;
  }
  EXPECT_STREQ(completing_line_end('b'), "\r\n");
  EXPECT_STREQ(completing_line_end('\r'), "\n");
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
  EXPECT_EQ(log_refusal_words(LogStart::other_form, CsvForm::standard, "r.csv",
                              Language::fr),
            "tes2730-probe : r.csv est un relev\u00E9 de l'autre forme "
            "(tableur) ; pour y ajouter, donnez --csv-format tableur, ou "
            "donnez un autre fichier");
  EXPECT_EQ(log_refusal_words(LogStart::other_form, CsvForm::spreadsheet,
                              "r.csv", Language::en),
            "tes2730-probe: r.csv is a log of the other form (rfc4180); "
            "append to it with --csv-format rfc4180, or give another file");
  EXPECT_EQ(log_refusal_words(LogStart::not_a_log, CsvForm::spreadsheet,
                              "notes.txt", Language::en),
            "tes2730-probe: notes.txt does not begin with the reading log's "
            "header (time;port;reply;range_code;range;value;unit;status); "
            "give a new file");
  EXPECT_EQ(log_refusal_words(LogStart::lf_header, CsvForm::standard, "r.csv",
                              Language::en),
            "tes2730-probe: r.csv begins with the reading log's header, but "
            "that line ends in LF alone where the log's lines end in CR LF; "
            "give a new file");
  for (LogStart start :
       {LogStart::header, LogStart::append, LogStart::fresh_line}) {
    EXPECT_EQ(
        log_refusal_words(start, CsvForm::standard, "r.csv", Language::en), "");
  }
}

}  // namespace
}  // namespace probe
