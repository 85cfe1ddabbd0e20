/*
 * Copies argv's bytes unconverted into strings, leaving out the program's name.
 */
#include "cli/arguments.h"

namespace cli {

std::vector<std::string> arguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

}  // namespace cli
