// The reading log read back: every form a log comes in, and the lines that
// are no whole row.
#include "readings/log_read.h"

#include <gtest/gtest.h>

#include <string>

#include "readings/log_form.h"

namespace {

using readings::Log;
using readings::read_log;

// One way of writing the same three rows; the name tells which one failed.
struct FileForm {
  const char* name;
  std::string text;
};

// Three rows one second apart with no header, the middle one a failed reading with its reply,
// range, value and unit empty. The range is quoted because it contains the separator. Later tests
// add their own header or lines around these, so their counts and line numbers rest on there being
// three.
const std::string kStandardRows =
    "2026-12-22T17:05:03.123+01:00,com1:,00 01 13 CB 00,1,"
    "\"DC voltage, 2 V range\",1.234,V,ok\r\n"
    "2026-12-22T17:05:04.123+01:00,com1:,,,,,,no_reply\r\n"
    "2026-12-22T17:05:05.123+01:00,com1:,00 01 13 CB 00,1,"
    "\"DC voltage, 2 V range\",-0.500,V,ok\r\n";

// The forms differ in separator, decimal mark, date order and quoting, and some lose the offset or
// the milliseconds. The checks therefore keep to what all of them still hold.
TEST(ReadLog, EveryFormGivesTheSameRows) {
  // The same readings with semicolons, decimal commas and times without an offset. The range needs
  // no quotes here, as a comma no longer separates fields.
  const std::string sheet_rows =
      "2026-12-22 17:05:03,123;com1:;00 01 13 CB 00;1;"
      "tension continue, gamme 2 V;1,234;V;ok\r\n"
      "2026-12-22 17:05:04,123;com1:;;;;;;no_reply\r\n"
      "2026-12-22 17:05:05,123;com1:;00 01 13 CB 00;1;"
      "tension continue, gamme 2 V;-0,500;V;ok\r\n";
  std::string lf =
      readings::csv_header(readings::CsvForm::standard) + kStandardRows;
  // Takes out the carriage returns one by one until none is found, which leaves bare line feeds.
  for (size_t at; (at = lf.find('\r')) != std::string::npos;) lf.erase(at, 1);
  // One form has a different port, com"1 once its doubled quote is read, so the port is not among
  // the things compared below.
  const FileForm forms[] = {
      {"default",
       readings::csv_header(readings::CsvForm::standard) + kStandardRows},
      {"default, LF", lf},
      {"default, a byte-order mark",
       std::string(readings::kByteOrderMark) +
           readings::csv_header(readings::CsvForm::standard) + kStandardRows},
      {"spreadsheet",
       readings::csv_header(readings::CsvForm::spreadsheet) + sheet_rows},
      {"spreadsheet, no byte-order mark",
       "time;port;reply;range_code;range;value;unit;status\r\n" + sheet_rows},
      {"saved back by a spreadsheet: day first, no milliseconds, no header",
       "22/12/2026 17:05:03;com1:;00 01 13 CB 00;1;tension continue, gamme "
       "2 V;1,234;V;ok\n22/12/2026 17:05:04;com1:;;;;;;no_reply\n"
       "22/12/2026 17:05:05;com1:;00 01 13 CB 00;1;tension continue, gamme "
       "2 V;-0,5;V;ok\n"},
      {"no last line end", kStandardRows.substr(0, kStandardRows.size() - 2)},
      {"a quote doubled, fields quoted that need not be",
       "\"2026-12-22T17:05:03.123+01:00\",\"com\"\"1\",00 01 13 CB 00,1,"
       "\"DC voltage, 2 V range\",\"1.234\",V,ok\n"
       "2026-12-22T17:05:04.123+01:00,com1:,,,,,,\"no_reply\"\n"
       "2026-12-22T17:05:05.123+01:00,com1:,00 01 13 CB 00,1,"
       "\"DC voltage, 2 V range\",-0.500,V,ok\n"},
  };
  for (const FileForm& form : forms) {
    SCOPED_TRACE(form.name);
    const Log log = read_log(form.text);
    ASSERT_EQ(log.rows.size(), 3u);
    EXPECT_EQ(log.skipped, 0u);
    EXPECT_TRUE(log.rows[0].has_value);
    EXPECT_DOUBLE_EQ(log.rows[0].value, 1.234);
    // A row holds the index of its unit, and the text is in the log's own list; statuses work the
    // same way.
    EXPECT_EQ(log.units[log.rows[0].unit], "V");
    EXPECT_EQ(log.rows[0].range_code, 1);
    EXPECT_FALSE(log.rows[1].has_value);
    EXPECT_EQ(log.statuses[log.rows[1].status], "no_reply");
    // An empty range code reads as -1, which keeps it apart from a real code.
    EXPECT_EQ(log.rows[1].range_code, -1);
    EXPECT_DOUBLE_EQ(log.rows[2].value, -0.5);
    // Compares the steps between rows, not the times themselves, because one form has no
    // milliseconds: both steps are 1000 ms in every form.
    EXPECT_EQ(log.rows[1].time_ms - log.rows[0].time_ms,
              log.rows[2].time_ms - log.rows[1].time_ms);
    // The clock is the one written in the row: 17 h, although with +01:00 that is 16 h in UTC.
    const readings::Clock clock = readings::clock_of(log.rows[2].time_ms);
    EXPECT_EQ(clock.year, 2026);
    EXPECT_EQ(clock.month, 12);
    EXPECT_EQ(clock.day, 22);
    EXPECT_EQ(clock.hour, 17);
    EXPECT_EQ(clock.minute, 5);
    EXPECT_EQ(clock.second, 5);
  }
}

// Each bad line stands between two copies of the good rows, to show that reading picks up again
// after it.
TEST(ReadLog, LinesThatAreNoWholeRowAreSkippedAndCounted) {
  const char* broken[] = {
      "2026-12-22T17:05:06.000+01:00,com1:,00",             // cut short
      "2026-12-22T17:05:06.000+01:00,com1:,,,,,,,extra",    // a column more
      "17:05:06,com1:,00 01 13 CB 00,1,x,1.0,V,ok",         // no date
      "2026-13-22T17:05:06.000+01:00,com1:,,,,,,no_reply",  // month 13
      "2026-12-22T17:05:06.000+01:00,com1:,00,1,x,,V,ok",   // ok, no value
      "2026-12-22T17:05:06.000+01:00,com1:,00,1,x,1.2.3,V,ok",
      "2026-12-22T17:05:06.000+01:00,com1:,00,999,x,1.0,V,ok",
      "2026-12-22T17:05:06.000+01:00,com1:,,,,,,",            // no status
      "2026-12-22T17:05:06.000+01:00,\"com1:,,,,,,no_reply",  // open quote
      "garbage",
  };
  for (const char* line : broken) {
    SCOPED_TRACE(line);
    const Log log = read_log(readings::csv_header(readings::CsvForm::standard) +
                             kStandardRows + line + "\r\n" + kStandardRows);
    // All six good rows must be there. For the open quote this means that the field ends with its
    // line and does not swallow the rows after it.
    EXPECT_EQ(log.rows.size(), 6u);
    EXPECT_EQ(log.skipped, 1u);
    EXPECT_EQ(log.first_skipped, 5u);
  }
}

TEST(ReadLog, NumbersAndTimes) {
  // The decimals are counted as written, the last zero included: -0,50 has two although its value
  // is -0.5.
  EXPECT_EQ(readings::log_number("-0,50")->decimals, 2);
  EXPECT_DOUBLE_EQ(readings::log_number("-0,50")->value, -0.5);
  EXPECT_DOUBLE_EQ(readings::log_number("1999")->value, 1999);
  for (const char* bad : {"", "-", ".5", "1.", "1e3", "+1", "1 ", "0x10"}) {
    EXPECT_FALSE(readings::log_number(bad)) << bad;
  }
  const auto iso = readings::log_time_ms("2026-12-22T17:05:03.123+01:00");
  const auto sheet = readings::log_time_ms("2026-12-22 17:05:03,123");
  // Both must hold a time before they are dereferenced below.
  ASSERT_TRUE(iso && sheet);
  // The row's own clock, whatever its offset.
  EXPECT_EQ(*iso, *sheet);
  // One day after the start of 1970: 24 x 3600 x 1000 ms.
  EXPECT_EQ(*readings::log_time_ms("1970-01-02T00:00:00.000Z"), 86400000);
  // In turn: no time of day, hour 25, a decimal point with no digits after it, and a year of two
  // digits.
  for (const char* bad : {"2026-12-22", "2026-12-22T25:00:00",
                          "2026-12-22T17:05:03.+01:00", "22/12/26 17:05:03"}) {
    EXPECT_FALSE(readings::log_time_ms(bad)) << bad;
  }
}

}  // namespace

namespace {

// Pairs of hexadecimal digits, in either case, with exactly one space between them. The expected
// strings are built with a length because a reply may contain zero bytes, which would end a plain
// literal early.
TEST(ReadLog, ReplyBytesAsTheMeterSentThem) {
  struct Case {
    const char* text;
    bool known;
    std::string bytes;
  };
  const Case cases[] = {
      {"00 01 13 CB 00", true, std::string("\x00\x01\x13\xCB\x00", 5)},
      {"", true, ""},  // no reply: no bytes
      {"00 01", true, std::string("\x00\x01", 2)},
      {"ab cd", true, "\xAB\xCD"},
      {"00 01 02 03 04 05 06 07", true,
       std::string("\x00\x01\x02\x03\x04\x05\x06\x07", 8)},
      {"00 01 02 03 04 05 06 07 08", false, ""},  // more than a row keeps
      {"001", false, ""},
      {"00  01", false, ""},
      {"0", false, ""},
      {"00 0G", false, ""},
      {"00,01", false, ""},
      {" 00", false, ""},
  };
  for (const Case& c : cases) {
    readings::Row row{};
    EXPECT_EQ(readings::log_reply(c.text, row), c.known) << c.text;
    // The bytes are compared only for a text that was accepted; what a refused one leaves in the
    // row is not checked.
    if (c.known) {
      EXPECT_EQ(std::string(row.reply, row.reply_length), c.bytes) << c.text;
    }
  }
  // Read with its row, whatever the form.
  const Log log = read_log(kStandardRows);
  ASSERT_EQ(log.rows.size(), 3u);
  EXPECT_TRUE(log.rows[0].reply_known);
  EXPECT_EQ(std::string(log.rows[0].reply, log.rows[0].reply_length),
            std::string("\x00\x01\x13\xCB\x00", 5));
  EXPECT_EQ(log.rows[1].reply_length, 0);
}

// The head need not start with a header: a whole row is enough, and blank lines before it are
// passed over. The first 40 characters of the rows end inside the reply field, at "00 0", so they
// make no row.
TEST(HoldsLog, ALogsFirstLineInEitherFormAndNothingElse) {
  const struct {
    std::string head;
    bool log;
  } cases[] = {
      {readings::csv_header(readings::CsvForm::standard), true},
      {readings::csv_header(readings::CsvForm::spreadsheet), true},
      {"\r\n" + kStandardRows, true},
      // A row cut where the head ends is no row; a whole one without its
      // line end is.
      {kStandardRows.substr(0, 40), false},
      {kStandardRows.substr(0, kStandardRows.find('\r')), true},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg>", false},
      {"Bonjour,\nles mesures de mardi\n", false},
      {"", false},
      {"\r\n\r\n", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readings::holds_log(c.head), c.log) << c.head;
  }
}

// Feeds the same text in pieces of several sizes and expects what read_log gives for the whole.
// Pieces of one byte split every line end and every field.
TEST(LogReader, PiecesOfAnySizeReadAsTheWhole) {
  const std::string text =
      readings::csv_header(readings::CsvForm::standard) +
      "2026-12-22T17:05:02.000+01:00,com1:,,6,Diode test,0.543,,ok\r\n" +
      std::string(readings::kLineMax + 10, 'x') + "\r\n" + kStandardRows +
      "2026-12-22T17:05:06.000+01:00,com1:,00";
  const Log whole = read_log(text);
  EXPECT_EQ(whole.rows.size(), 4u);
  EXPECT_EQ(whole.skipped, 2u);  // the long line and the cut last one
  EXPECT_EQ(whole.first_skipped, 3u);
  for (size_t size : {1, 2, 3, 7, 64, 4099}) {
    std::vector<readings::Row> rows;
    // The reader hands each row to this function, and the test collects them itself; the counts
    // come from reader.log().
    readings::LogReader reader(
        [&](const readings::Row& row) { rows.push_back(row); });
    for (size_t at = 0; at < text.size(); at += size) {
      reader.feed(std::string_view(text).substr(at, size));
    }
    // Has to come after the last piece: the text ends without a line end, and only this call says
    // that nothing more follows.
    reader.finish();
    SCOPED_TRACE(size);
    // Stops on a difference, as the loop below uses one index for both lists.
    ASSERT_EQ(rows.size(), whole.rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].instant_ms, whole.rows[i].instant_ms);
      // These are indexes into each log's own list, so both readings must also number the statuses
      // alike.
      EXPECT_EQ(rows[i].status, whole.rows[i].status);
      EXPECT_EQ(rows[i].value, whole.rows[i].value);
    }
    EXPECT_EQ(reader.log().skipped, whole.skipped);
    EXPECT_EQ(reader.log().first_skipped, whole.first_skipped);
    EXPECT_TRUE(reader.log().header);
  }
}

TEST(LogReader, TheTrueInstantIsTheLocalTimeLessItsOffset) {
  // The October change: 02:30 in summer time, then 02:10 in winter time,
  // forty minutes later.
  const Log log = read_log(
      "2026-10-25T02:30:00.000+02:00,com1:,,,,,,no_reply\n"
      "2026-10-25T02:10:00.000+01:00,com1:,,,,,,no_reply\n"
      "2026-10-25 02:20:00.000,com1:,,,,,,no_reply\n");
  ASSERT_EQ(log.rows.size(), 3u);
  // 02:30 less two hours is 00:30, and 02:10 less one hour is 01:10, forty minutes later.
  EXPECT_EQ(log.rows[1].instant_ms - log.rows[0].instant_ms, 40 * 60000);
  // The written clock goes back over the same change, so time_ms alone would put these two rows in
  // the wrong order.
  EXPECT_GT(log.rows[0].time_ms, log.rows[1].time_ms);
  EXPECT_EQ(log.rows[1].offset_minutes, 60);
  // Without its offset, a row's instant is its clock's.
  EXPECT_FALSE(log.rows[2].has_offset);
  EXPECT_EQ(log.rows[2].instant_ms, log.rows[2].time_ms);
}

}  // namespace
