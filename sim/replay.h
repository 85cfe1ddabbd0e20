// A reading log played back: each row's reply as the meter sent it, and
// for a failed row the fault that makes the probe write its status again.
// One row per open of the terminal that asks: a driver's run, or one of the
// watch's readings, opens the port once, however many requests it sends.
// Row k answers the k-th such open, whatever the rows before it: a row that
// cannot be played as logged is answered by silence, and still takes its
// open.
#ifndef SIM_REPLAY_H_
#define SIM_REPLAY_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sim/sim_options.h"
#include "text/language.h"

namespace sim {

/// Why a row is answered by silence rather than as logged.
enum class Unplayed {
  none,              // played as logged
  not_a_row,         // a line that is no whole row of a log
  took_no_open,      // open_failed: no meter makes an open fail
  not_the_meter,     // the line's doing (another reader, a reply whose
                     // request cannot be told, a line that ended)
  unknown_status,    // a status keyword the probe does not write
  reply_unreadable,  // its reply column is no hex bytes that fit
};
inline constexpr size_t kUnplayedCount = 6;

/// What replays a status keyword: the logged bytes, with these faults, or
/// silence and why.
struct StatusFault {
  const char* status;
  Faults faults;
  Unplayed unplayed;
  // The log keeps no bytes of a reply that came past the deadline: any
  // whole reply, as late, is then logged the same, and a zero on 2 V DC
  // stands in.
  bool stand_in;
};

/// One row per keyword that the probe writes in a log's status column.
extern const StatusFault kStatusFaults[];
extern const size_t kStatusFaultCount;

/// The fault for a keyword; nullptr for one that is not in the table.
const StatusFault* status_fault(std::string_view status);

/// What one line of a log plays.
struct RowPlay {
  Answer answer;  // silent when the row is not played as logged
  Unplayed unplayed = Unplayed::none;
};

/// The longest line a row can be; a reader of the log keeps one byte more
/// of a longer line, which is then no row.
inline constexpr size_t kLineMax = 4096;

/// The line's play (without its line end); nothing for a line that takes
/// no open: an empty one, or the header, which sets `header`.
std::optional<RowPlay> play_of_line(std::string_view line,
                                    bool* header = nullptr);

/// What a whole log holds for a replay, line by line.
struct ReplayTally {
  uint64_t lines = 0;  // read so far, counting from 1
  uint64_t rows = 0;   // that take an open each
  bool header = false;
  uint64_t unplayed[kUnplayedCount] = {};
  uint64_t first_line[kUnplayedCount] = {};  // of each reason, from 1

  void add(std::string_view line);
  /// Whether it holds a log at all: its header, or one row read as one.
  bool holds_log() const;
  uint64_t silent_rows() const;
};

/// What the meter says of the rows it answers by silence, one line each
/// after the first, for the error output; "" when every row is played.
std::string unplayed_report(const ReplayTally& tally, std::string_view file,
                            text::Language language);

/// Why a file that holds no log is refused.
std::string no_log_text(text::Language language);

}  // namespace sim

#endif  // SIM_REPLAY_H_
