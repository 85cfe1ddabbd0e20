// tes2730: answers one request of a host measurement program with one line.
#include "driver/output.h"
#include "driver/process_layer.h"
#include "driver/run.h"

int main(int argc, char** argv) {
  driver::process::start_up();
  const char separator = driver::process::decimal_separator();
  const int status = driver::run(driver::process::command_words(argc, argv),
                                 separator, argc > 0 ? argv[0] : nullptr);
  driver::output_finish();
  return status;
}
