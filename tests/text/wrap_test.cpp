/*
 * Pins down how prose is cut into words and how those words are laid into lines, each by a table
 * of inputs and exact results. The units the first test expects are what the second sees kept
 * whole: "mot ;" moves to the next line as one.
 */
#include "text/wrap.h"

#include <gtest/gtest.h>

namespace text {
namespace {

TEST(Wrap, FrenchPunctuationAndNumbersStayWithTheirWords) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"le port ; voir --help", {"le", "port ;", "voir", "--help"}},
      {"Code : 0 si", {"Code :", "0 si"}},
      {"« request 20 » ou", {"« request", "20 »", "ou"}},
      {"Quoi ? Rien !", {"Quoi ?", "Rien !"}},
      {"moins de 5 octets, (30 ms) ou 0,5 s",
       {"moins", "de", "5 octets,", "(30 ms)", "ou", "0,5 s"}},
      {"  two  spaces ", {"two", "spaces"}},
      {"comN: (any case)", {"comN:", "(any", "case)"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(words_of(c.line), c.words) << c.line;
  }
}

TEST(Wrap, LinesEndBeforeTheWidth) {
  struct Case {
    const char* prose;
    // first counts columns already taken on the first line and adds no spaces: with 9 and 2, "aaa
    // bbb" ends at 2 + 7 = 9 and still fits, while "ccc" goes to a line indented by 2.
    size_t width, first, indent;
    const char* wrapped;
  };
  const Case cases[] = {
      {"aaa bbb ccc", 7, 0, 0, "aaa bbb\nccc"},
      {"aaa bbb ccc", 9, 2, 2, "aaa bbb\n  ccc"},
      // Characters, not bytes: é is two bytes and one column.
      {"ééé ééé", 7, 0, 0, "ééé ééé"},
      {"un mot ; deux", 7, 0, 0, "un\nmot ;\ndeux"},
      {"toolongword x", 4, 0, 1, "toolongword\n x"},
      // A line of its own stays one; a blank line takes no indent.
      {"one two\n\nthree", 5, 0, 2, "one\n  two\n\n  three"},
      {"end\n", 79, 0, 4, "end\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(wrap(c.prose, c.width, c.first, c.indent), c.wrapped) << c.prose;
  }
}

}  // namespace
}  // namespace text
