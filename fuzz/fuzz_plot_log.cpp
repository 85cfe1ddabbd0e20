// Any bytes as a reading log: the reader never fails, and the figure stays
// under 1 MB, without a control byte but the tab and the line end, with
// every '<' opening markup of the figure's own.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "plot/svg.h"
#include "readings/log_read.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const readings::Log log = readings::read_log(text);
  if (log.rows.size() + log.skipped > size) std::abort();
  const std::string svg = plot::figure_svg(
      log, {},
      size > 0 && (data[0] & 1) ? text::Language::fr : text::Language::en);
  if (svg.size() >= 1000000) std::abort();
  for (size_t i = 0; i < svg.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(svg[i]);
    if (c < 0x20 && c != '\n' && c != '\t') std::abort();
    if (c == '<' &&
        (i + 1 == svg.size() ||
         std::string_view("?/abcdefghijklmnopqrstuvwxyz").find(svg[i + 1]) ==
             std::string_view::npos)) {
      std::abort();
    }
  }
  return 0;
}
