// tes2730: answers one request of a host measurement program with one line.
#include "driver/output.h"
#include "driver/process_layer.h"
#include "driver/run.h"

int main(int argc, char** argv) {
  driver::process::start_up();
  const int status = driver::run(driver::process::command_words(argc, argv),
                                 driver::process::decimal_separator,
                                 argc > 0 ? argv[0] : nullptr);
  // A line lost in the last write must not look like a normal run.
  if (!driver::output_finish()) return 1;
  return status;
}
