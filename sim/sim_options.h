// The virtual meter's command-line options.
#ifndef SIM_SIM_OPTIONS_H_
#define SIM_SIM_OPTIONS_H_

#include <optional>
#include <string>

namespace sim {

struct Options {
  std::string link;       // symlink to make at this path, or none
  std::string reply;      // the reply's bytes
  std::string extra;      // bytes sent after the reply
  int delay_ms = 0;       // before the reply
  int gap_ms = 0;         // between reply bytes
  int cut = -1;           // send only the first N reply bytes
  bool silent = false;    // never answer
  bool flood = false;     // after the first request, send without stop
  int hangup_after = -1;  // close the line after N bytes of a reply
  bool help = false;
};

/// Reads the options; on a mistake, nothing and a message in error.
std::optional<Options> parse_options(int argc, const char* const* argv,
                                     std::string& error);

extern const char kUsage[];

}  // namespace sim

#endif  // SIM_SIM_OPTIONS_H_
