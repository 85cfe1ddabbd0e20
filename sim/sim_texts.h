// What the virtual meter says to a person, in English and French (UTF-8).
// Its lines for programs (the terminal's path, "request 20", "sent N") are
// not texts for people and stay as they are in every language.
#ifndef SIM_SIM_TEXTS_H_
#define SIM_SIM_TEXTS_H_

#include <string>

#include "sim/sim_options.h"
#include "text/language.h"

namespace sim {

/// The help text, ending with the table of range codes and their meaning.
std::string usage(text::Language language);

/// One line, without its line end, that says what is wrong and points to
/// --help.
std::string error_text(const OptionError& error, text::Language language);

/// The refusal of a --link path that is there and is not a symlink.
std::string link_refused_text(const std::string& path, text::Language language);

}  // namespace sim

#endif  // SIM_SIM_TEXTS_H_
