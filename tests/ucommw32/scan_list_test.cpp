// The scan's list of ports as its variable's value gives it.
#include "ucommw32/scan_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ucommw32 {
namespace {

using Names = std::vector<std::string>;

TEST(ScanList, UnsetMeansTheSystemsPorts) {
  EXPECT_EQ(scan_list(nullptr), std::nullopt);
}

TEST(ScanList, TheValueListsTheOnlyPortsInItsOrderEachOnce) {
  const struct {
    const char* value;
    Names names;
  } cases[] = {
      {"", {}},
      {" \t ", {}},
      {"com1:", {"com1:"}},
      {"com2: com1:", {"com2:", "com1:"}},
      {"  COM1\tCOM2  ", {"COM1", "COM2"}},
      {"/tmp/meter-a /tmp/meter", {"/tmp/meter-a", "/tmp/meter"}},
      // A device is probed once however often it is named; two names of
      // one device are the scan's to put together.
      {"com1: com1: com3:", {"com1:", "com3:"}},
      {"\\\\.\\COM12", {"\\\\.\\COM12"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scan_list(c.value), c.names) << '"' << c.value << '"';
  }
}

}  // namespace
}  // namespace ucommw32
