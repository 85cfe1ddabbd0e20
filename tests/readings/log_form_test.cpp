// The reading log's form: its fields' quoting in both forms, its headers,
// a record read back as a reader reads it.
#include "readings/log_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace readings {
namespace {

TEST(Csv, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(csv_field("1.234"), "1.234");
  EXPECT_EQ(csv_field(""), "");
  EXPECT_EQ(csv_field("DC voltage, 2 V range"), "\"DC voltage, 2 V range\"");
  // Each inner quote is doubled and the field is then wrapped, so the text ends in three quotes:
  // two for the last inner one and one that closes the field.
  EXPECT_EQ(csv_field("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(csv_field("two\r\nlines"), "\"two\r\nlines\"");
  EXPECT_EQ(csv_field("\u00B0C"), "\u00B0C");
  // The empty last field still gets its separator, so the row keeps three columns.
  EXPECT_EQ(csv_row({"a", "b,c", ""}), "a,\"b,c\",\r\n");
  // The spreadsheet form quotes for its own separator only.
  EXPECT_EQ(csv_row({"a;b", "c,d", "1,5"}, ';'), "\"a;b\";c,d;1,5\r\n");
}

TEST(Csv, BothHeadersHaveTheSameColumns) {
  EXPECT_EQ(csv_header(CsvForm::standard),
            "time,port,reply,range_code,range,value,unit,status\r\n");
  // The three leading bytes are the UTF-8 byte order mark. A \x escape takes in all the hex digits
  // that follow; it stops here only because "t" is not one.
  EXPECT_EQ(
      csv_header(CsvForm::spreadsheet),
      "\xEF\xBB\xBFtime;port;reply;range_code;range;value;unit;status\r\n");
}
TEST(Csv, ARecordReadBackAsAReaderReadsIt) {
  struct Case {
    std::string text;
    std::vector<std::string> fields;
    std::string line_end;
    // True when the text ran out inside an open quote, so the record may be incomplete.
    bool in_quotes;
  };
  // A quote opens a quoted field only at the field's start; in ab"c it is an ordinary character. A
  // lone \r ends a record just as \n and \r\n do.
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
    // Guessing the separator works because no row uses both characters.
    const char separator = c.text.find(';') != std::string::npos ? ';' : ',';
    const CsvRecord record = csv_record(c.text, separator);
    EXPECT_EQ(record.fields, c.fields) << c.text;
    EXPECT_EQ(record.line_end, c.line_end) << c.text;
    EXPECT_EQ(record.in_quotes, c.in_quotes) << c.text;
  }
  // The length includes the line end, 3 + 2, so the next record starts at that offset.
  EXPECT_EQ(csv_record("a,b\r\nc", ',').length, 5u);
  EXPECT_EQ(csv_row({"a", "b"}, ';', "\n"), "a;b\n");
}
}  // namespace
}  // namespace readings
