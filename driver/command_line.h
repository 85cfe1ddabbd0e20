// Cutting a raw command line into words.
//
// Bytes 1 to 32 separate words; pairs of double quotes at the start of a word
// are skipped (so "" alone is no word); a double quote opens a stretch that
// runs to the next one or to the end, whose separators belong to the word and
// whose quote marks are dropped; the list ends at a word that comes out empty.
#ifndef DRIVER_COMMAND_LINE_H_
#define DRIVER_COMMAND_LINE_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace driver {

/// All words of the command line, the program's name first. The text ends at
/// its first zero byte, as a command line from the system does.
std::vector<std::string> split_command_line(std::string_view command_line);

/// The words after the program's name from an argv the shell already split;
/// empty arguments are skipped as an empty quoted word is.
std::vector<std::string> words_from_argv(int argc, const char* const* argv);

/// The command words after the program's name: from the system's whole
/// command line when it keeps one (cut by the rules above, not the C
/// runtime's), otherwise from argv.
std::vector<std::string> command_words(
    const std::optional<std::string>& system_line, int argc,
    const char* const* argv);

}  // namespace driver

#endif  // DRIVER_COMMAND_LINE_H_
