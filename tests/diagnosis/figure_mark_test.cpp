// The marks a log's figure gives the statuses: one per status, fixed by the
// cause table, that colour-blind readers tell apart.
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <utility>

#include "diagnosis/cause_table.h"
#include "plot/svg.h"
#include "readings/log_status.h"

namespace {

using diagnosis::kCauseCount;
using diagnosis::kCauses;

TEST(FigureMark, EveryFailedStatusHasAMarkOfItsOwnInTheSafeColours) {
  // Okabe and Ito's colours, the line's blue left out.
  const std::set<std::string> safe = {"#E69F00", "#56B4E9", "#009E73",
                                      "#F0E442", "#D55E00", "#CC79A7",
                                      "#000000"};
  // The key is colour plus hatching because colours alone run out: the table has 13 rows, so 12
  // failed statuses share seven colours, and two may have the same colour if only one is hatched.
  // A repeated pair makes insert return false and fails the test.
  std::set<std::pair<std::string, bool>> marks;
  for (size_t i = 0; i < kCauseCount; ++i) {
    const diagnosis::CauseRow& row = kCauses[i];
    SCOPED_TRACE(std::string(readings::csv_keyword(row.cause)));
    ASSERT_FALSE(text::says_nothing(row.mark.name));
    // A name that merely repeats the CSV keyword fails here. This runs before the ok row is
    // skipped, so that row needs a real French name too.
    EXPECT_NE(std::string(text::text(text::Language::fr, row.mark.name)),
              std::string(readings::csv_keyword(row.cause)));
    if (row.cause == readings::Cause::ok) {
      // A reading is the line.
      EXPECT_EQ(std::string(row.mark.colour), plot::kLineColour);
      continue;
    }
    EXPECT_EQ(safe.count(row.mark.colour), 1u);
    EXPECT_TRUE(marks.insert({row.mark.colour, row.mark.hatched}).second);
  }
}

// Comparing addresses shows that the lookup returns the table's own row, and that no earlier row
// answers to the same keyword. "no reply" is the English legend name with a space, not a keyword,
// so it must give nullptr.
TEST(FigureMark, AKeywordFindsItsRow) {
  for (size_t i = 0; i < kCauseCount; ++i) {
    EXPECT_EQ(
        diagnosis::cause_of_keyword(readings::csv_keyword(kCauses[i].cause)),
        &kCauses[i]);
  }
  EXPECT_EQ(diagnosis::cause_of_keyword("no reply"), nullptr);
}

TEST(FigureMark, EachStatusIsNamedInTheLegendInBothLanguages) {
  using readings::Cause;
  const struct {
    Cause cause;
    const char* en;
    const char* fr;
  } cases[] = {
      {Cause::ok, "reading", "lecture"},
      {Cause::no_reply, "no reply", "pas de r\u00E9ponse"},
      {Cause::short_reply, "reply cut short", "r\u00E9ponse tronqu\u00E9e"},
      {Cause::late, "late", "en retard"},
      {Cause::not_plausible, "not plausible", "pas plausible"},
      {Cause::hold, "on HOLD", "en mode HOLD"},
      {Cause::flood, "sends unasked", "\u00E9met sans requ\u00EAte"},
      {Cause::open_failed, "port did not open", "port pas ouvert"},
      {Cause::slow, "reply still coming", "r\u00E9ponse encore en cours"},
      {Cause::other_reader, "another program reads", "un autre programme lit"},
      {Cause::unmatched, "reply not matched",
       "r\u00E9ponse non rattach\u00E9e"},
      {Cause::echo, "request sent back", "requ\u00EAte renvoy\u00E9e"},
      {Cause::line_ended, "line ended", "ligne coup\u00E9e"},
  };
  // A cause added to the table fails here until its two names are listed above.
  ASSERT_EQ(std::size(cases), kCauseCount);
  for (const auto& c : cases) {
    const diagnosis::CauseRow& row = diagnosis::cause_row(c.cause);
    // Guards against cause_row returning another status's row, whose names would then be compared
    // for nothing.
    ASSERT_EQ(row.cause, c.cause);
    EXPECT_EQ(std::string(text::text(text::Language::en, row.mark.name)), c.en);
    EXPECT_EQ(std::string(text::text(text::Language::fr, row.mark.name)), c.fr);
  }
}

}  // namespace
