// The driver's record of the host's readings.
//
// When the environment variable TES2730_LOG names a file, a run that took a
// reading (ea, ead, stdea, stdead or stdeas on a channel they serve)
// appends one row to it in the reading log's form: the watch's eight
// columns, in the form and language the file already has (a new file gets
// the standard form and the user's language), so that tes2730-probe --plot
// and tes2730-sim --replay read it as they read a watch's log. Its status is
// what the driver saw within its second (readings/log_status.h). The row is
// appended after the answer is out, under the file's lock, whole or not at
// all; a log that cannot be written changes nothing of the answer, and one
// line on standard error says so.
#ifndef DRIVER_READING_RECORD_H_
#define DRIVER_READING_RECORD_H_

#include <optional>
#include <string>

#include "process/local_time.h"

namespace driver {

inline constexpr char kLogVariable[] = "TES2730_LOG";

/// What the record takes from the run's start: the file the variable names
/// (nothing: no record), and the time the run began, a few milliseconds
/// before its request goes out.
struct RecordPlan {
  std::optional<std::string> path;
  process::LocalTime started = {};
};

/// Reads the variable; the clock only when it names a file.
RecordPlan plan_record();

/// Appends the row of the reading this run took, when the plan names a
/// file and the run took one.
void record_reading(const RecordPlan& plan);

}  // namespace driver

#endif  // DRIVER_READING_RECORD_H_
