// Running this program again, several times at once, one file per
// platform: the scan probes every port in a process of its own, so that
// each has the serial link to itself and all wait out one deadline
// together.
#ifndef PROBE_CHILDREN_H_
#define PROBE_CHILDREN_H_

#include <cstdint>
#include <string>
#include <vector>

namespace probe::children {

struct ChildResult {
  int status = -1;     // the exit status; -1 when it did not run or end
  std::string output;  // its standard output
};

/// Starts this program once per argument list, all at the same time, and
/// waits for all of them, at most timeout_ms (those still running are
/// ended then).
std::vector<ChildResult> run_all(
    const std::vector<std::vector<std::string>>& arguments,
    uint32_t timeout_ms);

}  // namespace probe::children

#endif  // PROBE_CHILDREN_H_
