#include "sim/replay.h"

#include "meter/reply_encoder.h"

namespace sim {
namespace {

Faults silent() {
  Faults faults;
  faults.silent = true;
  return faults;
}
Faults delayed(int ms) {
  Faults faults;
  faults.delay_ms = ms;
  return faults;
}
Faults gaps(int ms) {
  Faults faults;
  faults.gap_ms = ms;
  return faults;
}
Faults flooding() {
  Faults faults;
  faults.flood = true;
  return faults;
}

}  // namespace

// The logged bytes are what came: a short reply's few, a HOLD's or an
// echo's own. A late reply comes half a second past the driver's second,
// within the probe's listening; a slow one's bytes 400 ms apart, so that the
// pace brings the next past the deadline. Another program reading the port,
// a reply whose request cannot be told and a line that ended mid-exchange
// are the line's doing, not the meter's: no meter alone makes them again.
const StatusFault kStatusFaults[] = {
    {"ok", {}, false, false},
    {"no_reply", silent(), false, false},
    {"short", {}, false, false},
    {"late", delayed(1500), false, true},
    {"not_plausible", {}, false, false},
    {"hold", {}, false, false},
    {"flood", flooding(), false, false},
    {"open_failed", {}, true, false},
    {"slow", gaps(400), false, false},
    {"echo", {}, false, false},
};
const size_t kStatusFaultCount = sizeof kStatusFaults / sizeof kStatusFaults[0];

const StatusFault* status_fault(std::string_view status) {
  for (const StatusFault& row : kStatusFaults) {
    if (status == row.status) return &row;
  }
  return nullptr;
}

std::vector<Answer> replay_answers(const readings::Log& log,
                                   size_t& unreplayed) {
  std::vector<Answer> answers;
  unreplayed = 0;
  for (const readings::Row& row : log.rows) {
    const StatusFault* fault = status_fault(log.statuses[row.status]);
    if (fault && fault->skip) continue;
    if (!fault || !row.reply_known) {
      ++unreplayed;
      continue;
    }
    std::string bytes(row.reply, row.reply_length);
    if (fault->stand_in && bytes.empty()) {
      bytes = meter::encode_reply(1, meter::Display{});
    }
    answers.push_back({bytes, fault->faults});
  }
  return answers;
}

}  // namespace sim
