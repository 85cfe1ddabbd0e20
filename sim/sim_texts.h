// What the virtual meter says to a person, in English and French (UTF-8).
// Its lines for programs (the terminal's path, "request 20", "sent N") are
// not texts for people and stay as they are in every language.
#ifndef SIM_SIM_TEXTS_H_
#define SIM_SIM_TEXTS_H_

#include <string>
#include <string_view>

#include "text/language.h"

namespace sim {

/// The help text, ending with the table of range codes and their meaning.
std::string usage(text::Language language);

/// Why a --link path that is there and is not a symlink is refused.
std::string link_refused_text(text::Language language);

/// Why an earlier symlink at the --link path could not be removed (another
/// user's, in a sticky folder such as /tmp), given the system's error name.
std::string link_not_replaced_text(text::Language language,
                                   std::string_view error_name);

}  // namespace sim

#endif  // SIM_SIM_TEXTS_H_
