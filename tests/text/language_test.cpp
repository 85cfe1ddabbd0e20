/*
 * Checks how locale variables or a bare language code choose a language, and what the chosen row
 * of kLanguages says about plurals and the decimal mark. The last test walks kLanguages, so a row
 * added there has its selection checked without a new case; its plural rule and mark need one.
 */
#include "text/language.h"

#include <gtest/gtest.h>

#include <string>

namespace text {
namespace {

TEST(Language, TheFirstSetVariableDecides) {
  struct Case {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    Language language;
  };
  // An empty variable counts as unset, but C or POSIX decides for English even with French behind
  // it. fur_IT is another language: sharing a first letter with fr is not enough.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, Language::en},
      {nullptr, nullptr, "fr_FR.UTF-8", Language::fr},
      {"", "", "fr_CA", Language::fr},
      {"C", nullptr, "fr_FR.UTF-8", Language::en},
      {nullptr, "fr_BE@euro", "en_US.UTF-8", Language::fr},
      {"fr", nullptr, nullptr, Language::fr},
      {"fur_IT", nullptr, nullptr, Language::en},
      {"POSIX", "fr_FR", "fr_FR", Language::en},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(language_from_locale(c.lc_all, c.lc_messages, c.lang), c.language)
        << (c.lc_all ? c.lc_all : "-") << (c.lang ? c.lang : "-");
  }
}

TEST(Language, LangValuesNameOneOfTwo) {
  EXPECT_EQ(language_named("fr"), Language::fr);
  EXPECT_EQ(language_named("en"), Language::en);
  // The code must match exactly: capitals, a country or a trailing space are refused here, though
  // a locale setting may carry a country.
  for (const char* other : {"", "FR", "fr_FR", "de", "french", "e", "en "}) {
    EXPECT_FALSE(language_named(other).has_value()) << other;
  }
}

// Every row is chosen by its own code, in each of the forms a setting takes,
// and each one's plural rule and decimal mark are its language's.
TEST(Language, EachRowIsChosenByItsCode) {
  for (const LanguageRow& row : kLanguages) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(language_named(row.code), row.language);
    EXPECT_EQ(row_of(row.language).code, row.code);
    const std::string code = row.code;
    for (const std::string& setting :
         {code, code + "_CH", code + ".UTF-8", code + "@euro"}) {
      EXPECT_EQ(language_from_locale(nullptr, setting.c_str(), nullptr),
                row.language)
          << setting;
    }
    EXPECT_EQ(language_from_locale((code + "x").c_str(), nullptr, nullptr),
              kLanguages[0].language);
  }
  struct Case {
    Language language;
    // Whether the singular is used for 0, 1 and 2: French takes it for 0 too, English does not.
    bool zero, one, two;
    char mark;
  };
  const Case cases[] = {
      {Language::en, false, true, false, '.'},
      {Language::fr, true, true, false, ','},
  };
  for (const Case& c : cases) {
    const LanguageRow& row = row_of(c.language);
    EXPECT_EQ(row.singular(0), c.zero) << row.code;
    EXPECT_EQ(row.singular(1), c.one) << row.code;
    EXPECT_EQ(row.singular(2), c.two) << row.code;
    EXPECT_FALSE(row.singular(1000000)) << row.code;
    EXPECT_EQ(row.decimal_mark, c.mark) << row.code;
  }
}

}  // namespace
}  // namespace text
