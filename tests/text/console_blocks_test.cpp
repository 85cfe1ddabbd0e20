// Which consoles the block characters are shown on.
#include <gtest/gtest.h>

#include "text/console.h"

namespace text {
namespace {

TEST(ConsoleBlocks, AWindowsConsoleOrAUtf8Locale) {
  struct Case {
    bool windows_console;
    const char *lc_all, *lc_ctype, *lang;
    bool blocks;
  };
  const Case cases[] = {
      // The Windows console takes UTF-16, whatever its code page.
      {true, nullptr, nullptr, nullptr, true},
      {true, "C", "C", "C", true},
      {false, nullptr, nullptr, nullptr, false},  // the C locale
      {false, "C.UTF-8", nullptr, nullptr, true},
      {false, "", "", "fr_FR.UTF-8", true},
      {false, nullptr, nullptr, "en_US.utf8", true},
      {false, nullptr, nullptr, "de_DE.UTF-8@euro", true},
      {false, nullptr, nullptr, "fr_FR.ISO-8859-15", false},
      {false, nullptr, nullptr, "fr_FR", false},
      {false, "POSIX", "fr_FR.UTF-8", "fr_FR.UTF-8", false},  // LC_ALL first
      {false, nullptr, "C", "fr_FR.UTF-8", false},            // then LC_CTYPE
      {false, "C.UTF-8x", nullptr, nullptr, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shows_blocks(c.windows_console, c.lc_all, c.lc_ctype, c.lang),
              c.blocks)
        << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-")
        << " " << (c.lang ? c.lang : "-");
  }
}

}  // namespace
}  // namespace text
