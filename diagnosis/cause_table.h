// The causes as one table: for each, the exit status and what the probe
// says of it (the log's keyword is readings/log_status.h's). The exit
// status, the diagnosis and the one line all walk it.
#ifndef DIAGNOSIS_CAUSE_TABLE_H_
#define DIAGNOSIS_CAUSE_TABLE_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "diagnosis/cause.h"
#include "process/exit_status.h"
#include "readings/log_status.h"
#include "text/language.h"
#include "text/message.h"

namespace diagnosis {

struct Examined;

/// The values a cause's messages take as {1}, {2} and {3}, from the exchange.
using CauseValues = std::array<std::string, 3> (*)(const Examined& examined,
                                                   text::Language language);
/// Lines of the diagnosis that some causes add below their reason.
using MoreReasons = void (*)(const Examined& examined, text::Language language,
                             std::vector<std::string>& reasons);

/// What a cause says; a message of no text (text::says_nothing) says
/// nothing.
struct CauseWording {
  text::Message reason;  // the diagnosis's line on the cause
  text::Message advice;  // what to do about it
  text::Message line;    // the cause in one line (--brief, scan, watch)
  CauseValues values;    // null: the messages take none
};

/// What a cause's words may add to its messages.
enum CauseAdds : unsigned {
  kAddsNothing = 0,
  // A program the system does not show may explain it: said when the
  // system hides some processes.
  kUnseenReader = 1,
  // The decoded bytes' own faults (a code of no range, a digit above 9)
  // follow the reason.
  kDecodeFaults = 2,
};

/// How a log's figure shows a status: a fixed colour of Okabe and Ito's
/// set, which colour-blind readers tell apart, hatched for the second
/// status of a colour, and the status's name in the legend.
struct FigureMark {
  const char* colour;  // "#D55E00"
  bool hatched;
  text::Message name;  // no text for a status of no cause
};

struct CauseRow {
  readings::Cause cause;  // its keyword: readings/log_status.h
  process::ExitStatus status;
  FigureMark mark;
  CauseWording words;
  // The other wording, for the exchanges whose finding asks for it
  // (Variant::other, diagnosis/cause.h).
  CauseWording other;
  MoreReasons more;  // null: none
  unsigned adds;     // what else the words say, of CauseAdds
};

extern const CauseRow kCauses[];
extern const size_t kCauseCount;

/// The row of a cause.
const CauseRow& cause_row(readings::Cause cause);

/// The row of a log's status keyword; nullptr for a keyword of no cause.
const CauseRow* cause_of_keyword(std::string_view keyword);

/// The wording the exchange's finding asks for: the row's own or its other.
const CauseWording& cause_wording(const CauseRow& row,
                                  const Examined& examined);

}  // namespace diagnosis

#endif  // DIAGNOSIS_CAUSE_TABLE_H_
