// The one form of every error a companion prints: "program: what" on one
// line ("program : what" in French), with a pointer to --help for a
// mistake on the command line.
#ifndef CLI_ERRORS_H_
#define CLI_ERRORS_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "cli/option_table.h"
#include "cli/parse.h"
#include "text/language.h"

namespace cli {

/// "program: part: part\n"; outside text in the parts must already be
/// made visible.
std::string error_line(const char* program, text::Language language,
                       std::initializer_list<std::string_view> parts);

/// A mistake on the command line, ending with "; see program --help".
std::string usage_error(const Program& program, const Error& error,
                        text::Language language);

}  // namespace cli

#endif  // CLI_ERRORS_H_
