// A reading log played back: each row's reply as the meter sent it, and
// for a failed row the fault that makes the probe write its status again.
// One row per open of the terminal: a driver's run, or one of the watch's
// readings, opens the port once, however many requests it sends.
#ifndef SIM_REPLAY_H_
#define SIM_REPLAY_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "readings/log_read.h"
#include "sim/sim_options.h"

namespace sim {

/// What replays a status keyword: the logged bytes, with these faults.
/// `skip`: the row took no open of the port (it did not open), so nothing
/// answers it.
struct StatusFault {
  const char* status;
  Faults faults;
  bool skip;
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

/// The answers of a log, in its rows' order, skipping the rows that took
/// no open and the rows whose reply or status cannot be replayed (counted
/// in `unreplayed`).
std::vector<Answer> replay_answers(const readings::Log& log,
                                   size_t& unreplayed);

}  // namespace sim

#endif  // SIM_REPLAY_H_
