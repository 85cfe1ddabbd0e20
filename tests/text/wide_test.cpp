/*
 * Checks the two conversions between UTF-8 and UTF-16 against literal pairs, with U+FFFD expected
 * wherever the input is not well formed.
 */
#include "text/wide.h"

#include <gtest/gtest.h>

#include <string>

namespace text {
namespace {

TEST(Wide, Utf8ToUtf16) {
  struct Case {
    const char* utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"", u""},
      {"COM1", u"COM1"},
      {"\u00E9\u20AC", u"\u00E9\u20AC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"a\xC3", u"a\uFFFD"},
      // An overlong form is never UTF-8: each of its bytes is replaced.
      {"\xC0\xAF", u"\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf16_from_utf8(c.utf8), c.utf16) << c.utf8;
  }
}

TEST(Wide, Utf16ToUtf8) {
  EXPECT_EQ(utf8_from_utf16(u""), "");
  EXPECT_EQ(utf8_from_utf16(u"\u00E9\U0001F600"), "\u00E9\xF0\x9F\x98\x80");
  // A high surrogate with no low one after it becomes U+FFFD, whose UTF-8 bytes are EF BF BD.
  EXPECT_EQ(utf8_from_utf16(std::u16string(1, char16_t(0xD800))),
            "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace text
