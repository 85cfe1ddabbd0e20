// The ports a scan is told to probe instead of the system's own: the
// variable that lists them, and how its value reads.
#ifndef UCOMMW32_SCAN_LIST_H_
#define UCOMMW32_SCAN_LIST_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ucommw32 {

/// The environment variable that, when set, lists the only ports a scan
/// probes, as --port names them, separated by spaces or tabs.
inline constexpr char kScanListVariable[] = "TES2730_PORTS";

/// The names the variable's value lists, in its order, each once; none for
/// an empty value. nullopt when the variable is not set (value nullptr):
/// the system's ports then.
std::optional<std::vector<std::string>> scan_list(const char* value);

}  // namespace ucommw32

#endif  // UCOMMW32_SCAN_LIST_H_
