// The program's arguments, in UTF-8, as the platform splits them.
#ifndef CLI_ARGUMENTS_H_
#define CLI_ARGUMENTS_H_

#include <string>
#include <vector>

namespace cli {

/// The arguments after the program's name. On Windows they come from the
/// wide command line, split by the system's own rules, so that a path with
/// accents survives and an empty argument ("") stays one.
std::vector<std::string> arguments(int argc, char** argv);

}  // namespace cli

#endif  // CLI_ARGUMENTS_H_
