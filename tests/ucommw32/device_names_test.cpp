/*
 * Checks how a port name becomes a number and then a device path, by tables of names and results.
 * Two readers of numbers are held apart: one takes names in either case with an optional colon,
 * the other only the exact upper-case spelling. The path test passes its own lookup function, so
 * the variables of the machine do not matter.
 */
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

}  // namespace
}  // namespace ucommw32
