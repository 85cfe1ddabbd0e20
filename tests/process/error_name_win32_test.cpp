// The names the companions show for a failed open, against the numbers
// Windows documents for them, so that a name set beside the wrong constant
// shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "process/error_name.h"

namespace process {
namespace {

TEST(ErrorNameWin32, AnOpenFailureShowsTheSystemsNameForItsCode) {
  const struct {
    uint32_t code;
    const char* name;
  } cases[] = {
      // Wine's answer for a COM port whose device is not there.
      {1, "ERROR_INVALID_FUNCTION"},
      {2, "ERROR_FILE_NOT_FOUND"},
      {3, "ERROR_PATH_NOT_FOUND"},
      {5, "ERROR_ACCESS_DENIED"},
      {6, "ERROR_INVALID_HANDLE"},
      {20, "ERROR_BAD_UNIT"},
      {21, "ERROR_NOT_READY"},
      {31, "ERROR_GEN_FAILURE"},
      {32, "ERROR_SHARING_VIOLATION"},
      {39, "ERROR_HANDLE_DISK_FULL"},
      {50, "ERROR_NOT_SUPPORTED"},
      {55, "ERROR_DEV_NOT_EXIST"},
      {87, "ERROR_INVALID_PARAMETER"},
      {112, "ERROR_DISK_FULL"},
      {123, "ERROR_INVALID_NAME"},
      {161, "ERROR_BAD_PATHNAME"},
      {206, "ERROR_FILENAME_EXCED_RANGE"},
      {1167, "ERROR_DEVICE_NOT_CONNECTED"},
      // A code outside the table keeps its number; so does none at all.
      {1450, "GetLastError 1450"},
      {0, "GetLastError 0"},
      {0xFFFFFFFFu, "GetLastError 4294967295"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_name(c.code), c.name) << c.code;
}

}  // namespace
}  // namespace process
