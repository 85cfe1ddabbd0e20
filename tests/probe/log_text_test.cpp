// The texts of the reading log: CSV quoting, time stamps, the row, why it
// did not open.
#include <gtest/gtest.h>

#include "probe/csv.h"
#include "probe/local_time.h"
#include "probe/port_words.h"
#include "probe/reading_report.h"
#include "probe/reply_words.h"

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
  EXPECT_STREQ(kCsvHeader, "time,port,reply,range_code,range,value,unit\r\n");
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

TEST(ReadingRow, ValueAndUnitOnlyForAPlausibleReading) {
  struct Case {
    std::string reply;
    std::vector<std::string> fields;  // reply to unit
  };
  const Case cases[] = {
      {std::string("\x00\x01\x13\xCB\x00", 5),
       {"00 01 13 CB 00", "1", "DC voltage, 2 V range", "1.234", "V"}},
      {std::string("\x00\x05\x12\x4B\x00", 5),
       {"00 05 12 4B 00", "5", "Frequency, kHz range", "12.34", "kHz"}},
      {"", {"", "", "", "", ""}},
      {std::string("\x00\x01", 2), {"00 01", "", "", "", ""}},
      {std::string("\x00\x01\x13", 3),
       {"00 01 13", "1", "DC voltage, 2 V range", "", ""}},
      {std::string("\x00\x07\x13\xCB\x00", 5),
       {"00 07 13 CB 00", "7", "a code this meter does not send", "", ""}},
      // HOLD: no value the driver can use.
      {std::string("\x00\xFF\x01\x20\x00", 5),
       {"00 FF 01 20 00", "255", "Hold (display frozen)", "", ""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> expected = {"t", "/dev/ttyUSB0"};
    expected.insert(expected.end(), c.fields.begin(), c.fields.end());
    EXPECT_EQ(reading_row("t", "/dev/ttyUSB0", c.reply,
                          interpret_reply(c.reply), Language::en),
              expected);
  }
}

}  // namespace
}  // namespace probe
