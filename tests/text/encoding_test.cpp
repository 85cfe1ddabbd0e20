/*
 * Holds the conversion of Windows-1252 text to UTF-8 to a table: B5 and FF keep their number as
 * code points, 80 and 99 move elsewhere, and an undefined byte becomes U+FFFD.
 */
#include "text/encoding.h"

#include <gtest/gtest.h>

namespace text {
namespace {

TEST(TextEncoding, DriverTextsToUtf8) {
  struct Case {
    const char* windows_1252;
    const char* utf8;
  };
  const Case cases[] = {
      {"", ""},
      {"V =", "V ="},
      {"\xB5"
       "A =\xB0",
       "\u00B5A =\u00B0"},
      {"\xE9\xFF", "\u00E9\u00FF"},
      {"\x80\x9F", "\u20AC\u0178"},
      {"\x99", "\u2122"},
      // The five bytes 1252 leaves undefined.
      {"\x81\x8D\x8F\x90\x9D", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8_from_1252(c.windows_1252), c.utf8) << c.windows_1252;
  }
}

}  // namespace
}  // namespace text
