// The system's own names for its error codes, one file per platform: what
// the companions show beside a failure's translated text, so that a reader
// can look the code up.
#ifndef PROCESS_ERROR_NAME_H_
#define PROCESS_ERROR_NAME_H_

#include <cstdint>
#include <string>

namespace process {

/// "EACCES" for an errno value, or on Windows "ERROR_ACCESS_DENIED" for
/// the GetLastError codes that opening a port or a file can meet; else
/// the number ("errno 200", "GetLastError 1450").
std::string error_name(uint32_t code);

}  // namespace process

#endif  // PROCESS_ERROR_NAME_H_
