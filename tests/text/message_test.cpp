#include "text/message.h"

#include <gtest/gtest.h>

namespace text {
namespace {

TEST(Messages, FillTakesValuesAsTheyAre) {
  EXPECT_EQ(fill("{1} and {2}", {"a", "b"}), "a and b");
  EXPECT_EQ(fill("{2}{1}{2}", {"x", "y"}), "yxy");
  // A value is never read as a pattern; a missing one stays visible.
  EXPECT_EQ(fill("[{1}] {3}", {"{2}%s%n", "z"}), "[{2}%s%n] {3}");
  EXPECT_EQ(fill("{", {}), "{");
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
