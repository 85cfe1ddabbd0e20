/*
 * Checks how messages in two languages are chosen and filled. fill puts values in place of
 * numbered placeholders, and texts_agree compares the placeholders of an English and a French
 * text. fill_count first picks the singular or plural of the language, then fills it with the
 * count and the other values. Some rules are checked by static_assert, so breaking them stops the
 * build rather than a test.
 */
#include "text/message.h"

#include <gtest/gtest.h>

#include <string>

namespace text {
namespace {

TEST(Messages, FillTakesValuesAsTheyAre) {
  EXPECT_EQ(fill("{1} and {2}", {"a", "b"}), "a and b");
  EXPECT_EQ(fill("{2}{1}{2}", {"x", "y"}), "yxy");
  // A value is never read as a pattern; a missing one stays visible.
  EXPECT_EQ(fill("[{1}] {3}", {"{2}%s%n", "z"}), "[{2}%s%n] {3}");
  // A brace that opens no complete placeholder is plain text.
  EXPECT_EQ(fill("{", {}), "{");
}

// The rule every message of the catalogue is held to as it is compiled.
TEST(Messages, TextsAgreeWhenBothSayAndTakeTheSameValues) {
  struct Case {
    const char* en;
    const char* fr;
    bool agree;
  };
  // Order and repetition do not matter, just which numbers occur: "{1}{1}" agrees with "{1}". An
  // empty text agrees with no other, and "{9" without its closing brace takes no value.
  const Case cases[] = {
      {"port", "port", true},
      {"{1} of {2}", "{2} sur {1}", true},
      {"{1} ms  {2}", "{1} ms  {2}", true},
      {"ttyS{N-1} {1}", "ttyS{N-1} {1}", true},
      {"{1}{1}", "{1}", true},
      {"", "vide", false},
      {"empty", "", false},
      {"reply cut short: {1} ({2})", "r\u00E9ponse tronqu\u00E9e : {1}", false},
      {"{1}", "{2}", false},
      {"{9}", "{9", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(texts_agree(c.en, c.fr), c.agree) << c.en << " / " << c.fr;
  }
  // Placeholder {n} sets bit n, so {1} and {3} give 2 + 8 = 10. {0}, {10} and a lone brace set no
  // bit.
  static_assert(placeholders("{1} and {3}") == (1u << 1 | 1u << 3));
  static_assert(placeholders("{0}{10}{") == 0);
}

// A table's message of no text says nothing and reads as "" in every
// language; one of the catalogue always says something.
TEST(Messages, AMessageOfNoTextSaysNothing) {
  constexpr Message kNothing;
  constexpr Message kSome = {"port", "port"};
  static_assert(says_nothing(kNothing));
  static_assert(!says_nothing(kSome));
  for (const Language language : {Language::en, Language::fr}) {
    EXPECT_EQ(std::string(text(language, kNothing)), "");
    EXPECT_EQ(std::string(text(language, kSome)), "port");
  }
}

TEST(Messages, CountsTakeEachLanguagesSingular) {
  constexpr CountedMessage kBytes = {
      {"{1} byte of {2}", "{1} octet sur {2}"},
      {"{1} bytes of {2}", "{1} octets sur {2}"}};
  struct Case {
    unsigned long long count;
    Language language;
    const char* words;
  };
  // Zero is plural in English but singular in French.
  const Case cases[] = {
      {0, Language::en, "0 bytes of 5"},
      {1, Language::en, "1 byte of 5"},
      {2, Language::en, "2 bytes of 5"},
      {0, Language::fr, "0 octet sur 5"},
      {1, Language::fr, "1 octet sur 5"},
      {2, Language::fr, "2 octets sur 5"},
      {1000000, Language::fr, "1000000 octets sur 5"},
  };
  for (const Case& c : cases) {
    // The count itself fills {1}, so the values listed after it start at {2}.
    EXPECT_EQ(fill_count(c.language, kBytes, c.count, {"5"}), c.words)
        << c.count;
  }
}

TEST(Messages, NumbersInFrenchProseTakeTheComma) {
  struct Case {
    const char* number;
    Language language;
    const char* prose;
  };
  const Case cases[] = {
      {"-20.5", Language::fr, "-20,5"}, {"-20.5", Language::en, "-20.5"},
      {"0.001", Language::fr, "0,001"}, {"1999", Language::fr, "1999"},
      {"", Language::fr, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(number_in_prose(c.number, c.language), c.prose) << c.number;
  }
}

}  // namespace
}  // namespace text
