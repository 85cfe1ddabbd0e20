#include "text/language.h"

#include <gtest/gtest.h>

namespace text {
namespace {

TEST(Language, TheFirstSetVariableDecides) {
  struct Case {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    Language language;
  };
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
  for (const char* other : {"", "FR", "fr_FR", "de", "french", "e", "en "}) {
    EXPECT_FALSE(language_named(other).has_value()) << other;
  }
}

}  // namespace
}  // namespace text
