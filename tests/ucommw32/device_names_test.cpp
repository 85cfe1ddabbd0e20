#include "ucommw32/device_names.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ucommw32 {
namespace {

const char* fake_environment(const char* variable) {
  if (std::strcmp(variable, "COM1") == 0) return "/dev/ttyUSB0";
  if (std::strcmp(variable, "COM3") == 0) return "";
  return nullptr;
}

TEST(DevicePath, MapsComNamesAndKeepsPaths) {
  struct Case {
    const char* name;
    const char* path;
  };
  const Case cases[] = {
      {"com1:", "/dev/ttyUSB0"},    {"COM1", "/dev/ttyUSB0"},
      {"Com1:", "/dev/ttyUSB0"},    {"com2:", "/dev/ttyS1"},
      {"com3:", "/dev/ttyS2"},      {"com12", "/dev/ttyS11"},
      {"com0:", "com0:"},           {"com:", "com:"},
      {"comx:", "comx:"},           {"com1::", "com1::"},
      {"/dev/pts/3", "/dev/pts/3"}, {"compass", "compass"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(device_path(c.name, fake_environment), c.path) << c.name;
  }
}

}  // namespace
}  // namespace ucommw32
