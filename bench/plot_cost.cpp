// Rows a second through the reading log's reader and figure, on a
// generated log of a million rows in each form (a spike each way, a long
// run of failed rows), and the figure's size. Exit status 1 when below a
// million rows a second or at 1 MB or more.
#include <chrono>
#include <cstdio>
#include <string>

#include "plot/svg.h"
#include "readings/log_form.h"
#include "readings/log_read.h"

namespace {

std::string generated_log(readings::CsvForm form, long rows) {
  const bool sheet = form == readings::CsvForm::spreadsheet;
  const char s = readings::csv_separator(form);
  std::string log = readings::csv_header(form);
  char line[160];
  for (long i = 0; i < rows; ++i) {
    const long ms = i * 50;
    const int h = static_cast<int>(ms / 3600000), m = (ms / 60000) % 60,
              sec = (ms / 1000) % 60, milli = ms % 1000;
    char time[40];
    if (sheet) {
      std::snprintf(time, sizeof time, "2026-12-21 %02d:%02d:%02d,%03d", h, m,
                    sec, milli);
    } else {
      std::snprintf(time, sizeof time, "2026-12-21T%02d:%02d:%02d.%03d+01:00",
                    h, m, sec, milli);
    }
    if (i >= 400000 && i < 430000) {
      std::snprintf(line, sizeof line, "%s%ccom1:%c%c%c%c%c%cno_reply\r\n",
                    time, s, s, s, s, s, s, s);
    } else {
      const int count = i == 123457 ? 1999 : i == 765433 ? 2 : 1000 + i % 1000;
      std::snprintf(line, sizeof line,
                    "%s%ccom1:%c00 01 13 CB 00%c1%c\"DC voltage, 2 V "
                    "range\"%c%d%c%03d%cV%cok\r\n",
                    time, s, s, s, s, s, count / 1000, sheet ? ',' : '.',
                    count % 1000, s, s);
    }
    log += line;
  }
  return log;
}

}  // namespace

int main(int argc, char** argv) {
  const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
  bool within = true;
  for (readings::CsvForm form :
       {readings::CsvForm::standard, readings::CsvForm::spreadsheet}) {
    const std::string log = generated_log(form, rows);
    const auto start = std::chrono::steady_clock::now();
    const readings::Log read = readings::read_log(log);
    const std::string svg = plot::figure_svg(read, {}, text::Language::fr);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
            .count();
    const double per_second = static_cast<double>(read.rows.size()) / seconds;
    std::printf(
        "%s form: %zu rows (%zu bytes) in %.3f s: %.2f million rows/s; "
        "figure %zu bytes\n",
        form == readings::CsvForm::standard ? "default" : "spreadsheet",
        read.rows.size(), log.size(), seconds, per_second / 1e6, svg.size());
    within = within && per_second >= 1e6 && svg.size() < 1000000 &&
             read.rows.size() == static_cast<size_t>(rows);
  }
  return within ? 0 : 1;
}
