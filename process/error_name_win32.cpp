#include <windows.h>

#include "process/error_name.h"

namespace process {
namespace {

// The system's names for the codes an open of a COM port can meet
// (CreateFileA, then GetFileType), which the log files meet too, with a
// full disk's.
// Windows has no call that gives a code's name, only its translated text.
struct ErrorName {
  DWORD code;
  const char* name;
};
constexpr ErrorName kErrorNames[] = {
    {ERROR_INVALID_FUNCTION, "ERROR_INVALID_FUNCTION"},  // Wine: no device
    {ERROR_FILE_NOT_FOUND, "ERROR_FILE_NOT_FOUND"},
    {ERROR_PATH_NOT_FOUND, "ERROR_PATH_NOT_FOUND"},
    {ERROR_ACCESS_DENIED, "ERROR_ACCESS_DENIED"},  // also: another holds it
    {ERROR_INVALID_HANDLE, "ERROR_INVALID_HANDLE"},
    {ERROR_BAD_UNIT, "ERROR_BAD_UNIT"},
    {ERROR_NOT_READY, "ERROR_NOT_READY"},
    {ERROR_GEN_FAILURE, "ERROR_GEN_FAILURE"},
    {ERROR_SHARING_VIOLATION, "ERROR_SHARING_VIOLATION"},
    {ERROR_HANDLE_DISK_FULL, "ERROR_HANDLE_DISK_FULL"},
    {ERROR_NOT_SUPPORTED, "ERROR_NOT_SUPPORTED"},
    {ERROR_DEV_NOT_EXIST, "ERROR_DEV_NOT_EXIST"},
    {ERROR_INVALID_PARAMETER, "ERROR_INVALID_PARAMETER"},
    {ERROR_DISK_FULL, "ERROR_DISK_FULL"},
    {ERROR_INVALID_NAME, "ERROR_INVALID_NAME"},
    {ERROR_BAD_PATHNAME, "ERROR_BAD_PATHNAME"},
    {ERROR_FILENAME_EXCED_RANGE, "ERROR_FILENAME_EXCED_RANGE"},
    {ERROR_DEVICE_NOT_CONNECTED, "ERROR_DEVICE_NOT_CONNECTED"},
};

}  // namespace

std::string error_name(uint32_t code) {
  for (const ErrorName& row : kErrorNames) {
    if (row.code == code) return row.name;
  }
  return "GetLastError " + std::to_string(code);
}

}  // namespace process
