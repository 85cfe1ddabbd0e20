// A reading's row of the log: its time stamps and its fields in either form.
#include "readings/log_row.h"

#include <gtest/gtest.h>

#include "meter/range_table.h"
#include "meter/reply_encoder.h"
#include "readings/log_read.h"

namespace readings {
namespace {

using meter::interpret_reply;
using meter::ReplyMeaning;
using process::LocalTime;
using text::Language;

// The initialiser lists year, month, day, hour, minute, second, millisecond and the offset from
// UTC in minutes, so the 60 that ends the first case prints as +01:00. Milliseconds are padded to
// three digits: 7 becomes .007, where an unpadded .7 would read as 700 ms.
TEST(LocalTime, Iso8601WithMillisecondsAndOffset) {
  EXPECT_EQ(iso8601({2026, 12, 22, 17, 5, 3, 7, 60}),
            "2026-12-22T17:05:03.007+01:00");
  // An offset of -570 minutes is 9 x 60 + 30 to the west. The sign is written once, ahead of both
  // parts: plain division would give -9 and -30, and a second minus sign before the minutes.
  EXPECT_EQ(iso8601({2026, 1, 2, 3, 4, 5, 999, -570}),
            "2026-01-02T03:04:05.999-09:30");
  // A zero offset is spelled +00:00, not Z, and zero milliseconds keep their three digits, so the
  // text has the same width in each of these cases.
  EXPECT_EQ(iso8601({2026, 6, 1, 0, 0, 0, 0, 0}),
            "2026-06-01T00:00:00.000+00:00");
}

TEST(LocalTime, ASpreadsheetDateAndTime) {
  // The second argument is the decimal mark set before the milliseconds. The offset is left out of
  // this form, so two times that differ in the offset alone read the same.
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
  // Replies hold zero bytes, so they are built with an explicit length; from the bare literal the
  // string would end at the first \x00 and be empty. The two short replies mark a boundary: two
  // bytes name no range yet, while three bytes give the code and its range but still no value.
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
                                         "/tmp/meter"};
    expected.insert(expected.end(), c.fields.begin(), c.fields.end());
    // The cause is passed beside the meaning because it can overrule it. The flood row has the
    // same five bytes as the first row, yet its value and unit must stay empty.
    EXPECT_EQ(log_fields(time, "/tmp/meter", c.reply, meaning, c.cause,
                         CsvForm::standard, Language::en),
              expected);
    // Between the two forms just the time (column 0) and the value (column 5, after time, port,
    // reply, range code and range) differ, so the same vector is adjusted and compared again.
    expected[0] = "2026-12-22 17:05:03,007";
    expected[5] = c.spreadsheet_value;
    EXPECT_EQ(log_fields(time, "/tmp/meter", c.reply, meaning, c.cause,
                         CsvForm::spreadsheet, Language::en),
              expected);
  }
}

TEST(LogRow, APortNameIsNeverASpreadsheetFormula) {
  const LocalTime time = {2026, 12, 22, 17, 5, 3, 7, 60};
  const ReplyMeaning meaning = interpret_reply("");
  for (const char* port : {"=1+1", "+1", "-1", "@SUM(A1)"}) {
    // Index 1 is the port column. The apostrophe in front makes a spreadsheet take the cell as
    // text.
    EXPECT_EQ(log_fields(time, port, "", meaning, Cause::no_reply,
                         CsvForm::spreadsheet, Language::fr)[1],
              std::string("'") + port);
    // Programs read the default form: the name stays as it is.
    EXPECT_EQ(log_fields(time, port, "", meaning, Cause::no_reply,
                         CsvForm::standard, Language::fr)[1],
              port);
  }
}

TEST(LogRow, ARowOfEveryRangeCodeReadsBack) {
  // The diode test's reading has no unit, HOLD's and code 67's no value:
  // each is still a writer's own row, in either form and language.
  const LocalTime time = {2026, 12, 22, 17, 5, 3, 7, 60};
  for (const meter::RangeRow& range : meter::kRangeTable) {
    // The display is a sign, a count and a divisor: 543 / 1000 is the 0.543 expected below,
    // whatever unit the range has.
    const std::string reply = meter::encode_reply(
        static_cast<uint8_t>(range.code), meter::Display{false, 543, 1000});
    const ReplyMeaning meaning = interpret_reply(reply);
    const Cause cause = whole_reply_cause(meaning);
    for (CsvForm form : {CsvForm::standard, CsvForm::spreadsheet}) {
      for (Language language : {Language::en, Language::fr}) {
        const Log log =
            read_log(csv_header(form) + log_row(time, "com1:", reply, meaning,
                                                cause, form, language));
        SCOPED_TRACE(testing::Message() << "code " << int{range.code});
        EXPECT_EQ(log.skipped, 0u);
        // This must be an ASSERT: the next line takes rows[0], which does not exist if the row was
        // skipped.
        ASSERT_EQ(log.rows.size(), 1u);
        const Row& row = log.rows[0];
        EXPECT_EQ(row.range_code, int{range.code});
        // A row holds indexes into the log's own lists of statuses and units, so the texts are
        // compared through those lists.
        EXPECT_EQ(log.statuses[row.status], csv_keyword(cause));
        EXPECT_EQ(row.has_value, cause == Cause::ok);
        if (row.has_value) {
          EXPECT_DOUBLE_EQ(row.value, 0.543);
          EXPECT_EQ(log.units[row.unit], meter::display_unit(range.code));
        }
      }
    }
  }
}

}  // namespace
}  // namespace readings
