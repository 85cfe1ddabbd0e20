// The end-of-watch summary: how many readings, how many good, and for the
// good ones the spread of the values over the longest run on one range
// (the failed readings between them do not end a run).
#ifndef PROBE_WATCH_TALLY_H_
#define PROBE_WATCH_TALLY_H_

#include <cstdint>
#include <string>

#include "meter/range_codes.h"
#include "meter/reply_meaning.h"
#include "process/exit_status.h"
#include "readings/log_status.h"
#include "text/language.h"

namespace probe {

struct Run {
  meter::RangeCode code = 0;
  uint64_t count = 0;
  int decimals = 0;  // the display's, the most seen
  double min = 0, max = 0;
  double mean = 0, squares = 0;  // Welford's running mean and sum of squares
};

struct Tally {
  uint64_t readings = 0;
  uint64_t good = 0;
  Run current;
  Run longest;
};

/// Counts one reading: good when its cause is a reading, and then its
/// value, in the display's unit.
void count_reading(Tally& tally, const meter::ReplyMeaning& meaning,
                   readings::Cause cause);

/// The sample standard deviation of the run; 0 for fewer than two values,
/// which have none to show.
double standard_deviation(const Run& run);

/// The summary as chosen: the counts, and for the longest run its range
/// and its figures, each written with a point to the decimals it is shown
/// with ("1.230", "1.2345"), a zero without a sign.
struct TallyFigures {
  uint64_t readings = 0, good = 0, failed = 0;
  uint64_t run_readings = 0;  // 0: no good reading, no figures
  meter::RangeCode code = 0;
  std::string unit;                       // "" for none
  std::string min, mean, max, deviation;  // deviation "" for one reading
};

TallyFigures tally_figures(const Tally& tally);

/// "5 readings: 4 good, 1 failed. DC voltage, 2 V range, 4 readings: min
/// 1.230 V, mean 1.2345 V, max 1.240 V, standard deviation 0.0042 V", in
/// the language's decimal mark, with a line end.
std::string tally_words(const Tally& tally, text::Language language);

/// "min 1.230 V  max 1.240 V" for the run, in the language's decimal mark.
std::string extremes_words(const Run& run, text::Language language);

/// The watch's exit status for what it read: 3 when it took readings and
/// none was good, 0 otherwise.
process::ExitStatus tally_status(const Tally& tally);

}  // namespace probe

#endif  // PROBE_WATCH_TALLY_H_
