// The virtual meter's command line: its option table and what it makes of
// each request.
#ifndef SIM_SIM_OPTIONS_H_
#define SIM_SIM_OPTIONS_H_

#include <string>
#include <variant>
#include <vector>

#include "cli/option_table.h"
#include "cli/parse.h"

namespace sim {

/// How a reply goes wrong; the default is a prompt, whole reply.
struct Faults {
  std::string extra;      // bytes sent after the reply
  int delay_ms = 0;       // before the reply
  int gap_ms = 0;         // between reply bytes
  int cut = -1;           // send only the first N reply bytes
  bool silent = false;    // never answer
  int hangup_after = -1;  // close the line after N bytes sent in all
  bool flood = false;     // send the reply without stop, until a request
                          // that is no longer faulty
};

enum class Mode { serve, help, version };

struct Options {
  Mode mode = Mode::serve;
  std::string link;                  // symlink to make at this path, or none
  std::vector<std::string> replies;  // answered in turn, one per request
  Faults faults;
  int faulty = -1;      // the faults hit only the first N requests; -1: all
  std::string on_open;  // sent once, when the terminal is next opened
  int on_open_delay_ms = 0;  // after that open
  std::string replay_path;   // a reading log to play back, or none
  bool paced = true;         // bytes at the pace of a 9600 baud line
  bool echo = false;         // the line sends back each byte received
};

/// The virtual meter's options, for the parser, the help and the manual's
/// check.
extern const cli::Program kProgram;

/// Reads the arguments after the program's name.
std::variant<Options, cli::Error> parse_options(
    const std::vector<std::string>& args);

/// What the meter does for its request number `request` (0 first): the
/// reply in turn and the faults, or no faults once the faulty ones are past.
struct Answer {
  std::string reply;
  Faults faults;
};
Answer answer_for(const Options& options, long request);

}  // namespace sim

#endif  // SIM_SIM_OPTIONS_H_
