// tes2730: answers one request of a host measurement program with one line.
#include "driver/command_line.h"
#include "driver/output.h"
#include "driver/reading_record.h"
#include "driver/run.h"
#include "process/process_layer.h"

int main(int argc, char** argv) {
  process::start_up();
  const driver::RecordPlan record = driver::plan_record();
  const int status = driver::run(
      driver::command_words(process::system_command_line(), argc, argv),
      process::decimal_separator, argc > 0 ? argv[0] : nullptr);
  const bool answered = driver::output_finish();
  // The answer is out first: the host's line never waits for the row.
  driver::record_reading(record);
  // A line lost in the last write must not look like a normal run.
  return answered ? status : 1;
}
