// The reading log's status keywords with the exit status of each, one cause
// a line ("keyword status"), read from the cause table and the keywords'
// table: what the documents' check compares each document's list with.
#include <cstdio>

#include "diagnosis/cause_table.h"
#include "readings/log_status.h"

int main() {
  for (size_t i = 0; i < diagnosis::kCauseCount; ++i) {
    const std::string_view keyword =
        readings::csv_keyword(diagnosis::kCauses[i].cause);
    std::fwrite(keyword.data(), 1, keyword.size(), stdout);
    std::fprintf(stdout, " %d\n",
                 process::status_code(diagnosis::kCauses[i].status));
  }
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
