#include "ucommw32/device_names.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ucommw32 {
namespace {

// COM1 gives a path here, so com1: shows the lookup; com12 gets nullptr and shows the fallback,
// /dev/ttyS with the number less one: /dev/ttyS11.
const char* fake_environment(const char* variable) {
  if (std::strcmp(variable, "COM1") == 0) return "/dev/ttyUSB0";
  if (std::strcmp(variable, "COM3") == 0) return "";
  return nullptr;
}

// A Windows user's variables: COM1=COM4 and the like.
const char* windows_environment(const char* variable) {
  struct Setting {
    const char* variable;
    const char* value;
  };
  static const Setting settings[] = {
      {"COM1", "COM4"}, {"COM2", "com12:"}, {"COM3", ""},
      {"COM5", "COM5"}, {"COM6", "COM1"},   {"COM7", R"(\\.\COM23)"},
      {"COM8", "COM0"},
  };
  for (const Setting& setting : settings) {
    if (std::strcmp(variable, setting.variable) == 0) return setting.value;
  }
  return nullptr;
}

TEST(ComPortNumber, ReadsComNamesOnly) {
  struct Case {
    const char* name;
    // 0 means no port number, so names outside 1 to 999 share it with names that do not parse.
    unsigned number;
  };
  const Case cases[] = {
      {"com1:", 1}, {"COM1", 1},  {"cOm7:", 7},   {"com999", 999},
      {"com01", 1}, {"com0", 0},  {"com1000", 0}, {"com:", 0},
      {"com", 0},   {"co", 0},    {"comx", 0},    {"com1::", 0},
      {"com-1", 0}, {"com+1", 0}, {"com 1", 0},   {"/dev/ttyS0", 0},
      {"lpt1:", 0}, {"", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(com_port_number(c.name), c.number) << c.name;
  }
}

// The variables a port list may name: those device_path reads.
TEST(ComVariableNumber, TakesTheVariablesTheLinkLooksUp) {
  struct Case {
    const char* variable;
    unsigned number;
  };
  const Case cases[] = {
      {"COM1", 1}, {"COM12", 12},  {"COM999", 999}, {"COM01", 0},
      {"com1", 0}, {"Com1", 0},    {"COM1:", 0},    {"COM0", 0},
      {"COM", 0},  {"COM1000", 0}, {"COMX", 0},     {"", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(com_variable_number(c.variable), c.number) << c.variable;
  }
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

// On Windows, the variable names the port by its COM name, which becomes
// the name CreateFileA opens; it is looked up once, never again for the
// name it gives.
TEST(DeviceName, MapsComNamesThroughTheirVariablesOnce) {
  struct Case {
    const char* name;
    const char* device;
  };
  const Case cases[] = {
      {"com1:", "COM4"},
      {"COM1", "COM4"},
      {"com2:", R"(\\.\COM12)"},
      {"com3:", "com3:"},  // set but empty: as if unset
      {"COM4", "COM4"},    // no variable: the name itself
      {"com5:", "COM5"},
      {"com6:", "COM1"},  // not COM4: COM1's variable is not read again
      {"com7:", R"(\\.\COM23)"},
      {"com8:", "COM0"},  // no COM name: the value as it is
      {"com10", "com10"},
      {R"(\\.\COM1)", R"(\\.\COM1)"},  // the device itself, unmapped
      {"lpt1:", "lpt1:"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(device_name(c.name, windows_environment), c.device) << c.name;
  }
  EXPECT_EQ(device_name("com1:", nullptr), "com1:");
}

TEST(ComDeviceName, GivesTheNameCreateFileFinds) {
  EXPECT_EQ(com_device_name(1), "COM1");
  EXPECT_EQ(com_device_name(9), "COM9");
  EXPECT_EQ(com_device_name(10), R"(\\.\COM10)");
  EXPECT_EQ(com_device_name(256), R"(\\.\COM256)");
}

}  // namespace
}  // namespace ucommw32
