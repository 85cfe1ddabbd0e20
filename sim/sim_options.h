// The virtual meter's command-line options and what they make of each
// request.
#ifndef SIM_SIM_OPTIONS_H_
#define SIM_SIM_OPTIONS_H_

#include <optional>
#include <string>
#include <vector>

#include "text/language.h"

namespace sim {

/// How a reply goes wrong; the default is a prompt, whole reply.
struct Faults {
  std::string extra;      // bytes sent after the reply
  int delay_ms = 0;       // before the reply
  int gap_ms = 0;         // between reply bytes
  int cut = -1;           // send only the first N reply bytes
  bool silent = false;    // never answer
  int hangup_after = -1;  // close the line after N bytes of a reply
  bool flood = false;     // send the reply without stop, until a request
                          // that is no longer faulty
};

struct Options {
  std::string link;                  // symlink to make at this path, or none
  std::vector<std::string> replies;  // answered in turn, one per request
  Faults faults;
  int faulty = -1;  // the faults hit only the first N requests; -1: all
  bool help = false;
  bool version = false;
};

/// What is wrong with a command line; the texts are in sim_texts.
enum class Problem {
  needs_path,
  needs_hex_bytes,
  needs_range_code,
  needs_display,
  needs_milliseconds,
  needs_byte_count,
  needs_request_count,
  needs_language,
  unknown_option,
  contradiction,  // first contradicts second
  cut_too_long,   // first: the cut, second: the reply's length
};

struct OptionError {
  Problem problem = Problem::unknown_option;
  std::string first;   // the option, or a number the message names
  std::string second;  // the other option or number, when there is one
};

/// The language of a valid --lang anywhere on the command line, the last
/// one winning; nothing without one. A mistake elsewhere must still be told
/// in the language asked for.
std::optional<text::Language> language_option(int argc,
                                              const char* const* argv);

/// Reads the options; on a mistake, nothing and what is wrong in error.
std::optional<Options> parse_options(int argc, const char* const* argv,
                                     OptionError& error);

/// What the meter does for its request number `request` (0 first): the
/// reply in turn and the faults, or no faults once the faulty ones are past.
struct Answer {
  std::string reply;
  Faults faults;
};
Answer answer_for(const Options& options, long request);

}  // namespace sim

#endif  // SIM_SIM_OPTIONS_H_
