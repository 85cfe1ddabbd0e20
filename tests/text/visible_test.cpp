#include "text/visible.h"

#include <gtest/gtest.h>

namespace text {
namespace {

TEST(Visible, EscapesEveryControlByteAndNothingElse) {
  const struct {
    const char* outside;
    const char* shown;
  } cases[] = {
      {"/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"x\nInjected: The meter answers on com9:",
       "x\\x0AInjected: The meter answers on com9:"},
      {"\x1b[2J\x1b]0;title\x07", "\\x1B[2J\\x1B]0;title\\x07"},
      {"tab\there\r", "tab\\x09here\\x0D"},
      {"del\x7f", "del\\x7F"},
      // C1 controls in UTF-8: NEL and CSI.
      {"a\xc2\x85"
       "b\xc2\x9b"
       "31m",
       "a\\xC2\\x85b\\xC2\\x9B31m"},
      // Bytes that are no UTF-8: a lone CSI, a cut sequence, an overlong
      // slash, a surrogate.
      {"\x9b"
       "31m",
       "\\x9B31m"},
      {"caf\xc3", "caf\\xC3"},
      {"\xc0\xaf", "\\xC0\\xAF"},
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},
      // Printable text of every length stays: accents, µ, °, an emoji, and
      // the backslashes of a Windows device name.
      {"multim\xc3\xa8tre \xc2\xb5"
       "A \xc2\xb0"
       "C \xf0\x9f\x94\x8c",
       "multim\xc3\xa8tre \xc2\xb5"
       "A \xc2\xb0"
       "C \xf0\x9f\x94\x8c"},
      {"\\\\.\\COM10", "\\\\.\\COM10"},
      {"\xc2\xa0", "\xc2\xa0"},  // no-break space, the first after C1
  };
  for (const auto& c : cases) {
    EXPECT_EQ(visible(c.outside), c.shown) << c.shown;
  }
  EXPECT_EQ(visible(std::string("a\0b", 3)), "a\\x00b");
}

// What a person pastes into a shell: the shell must read back the text
// exactly, as one word, on one line.
TEST(ShellQuoted, ReadsBackAsOneWord) {
  const struct {
    const char* outside;
    const char* quoted;
  } cases[] = {
      {"/dev/ttyUSB0", "/dev/ttyUSB0"},
      {"/dev/serial/by-id/usb-FTDI_FT232R_A50285BI-if00-port0",
       "/dev/serial/by-id/usb-FTDI_FT232R_A50285BI-if00-port0"},
      {"/tmp/my meter", "'/tmp/my meter'"},
      {"/tmp/it's", "'/tmp/it'\\''s'"},
      {"$(reboot)", "'$(reboot)'"},
      {"/tmp/a;b`c`*", "'/tmp/a;b`c`*'"},
      {"", "''"},
      {"/tmp/caf\xc3\xa9", "'/tmp/caf\xc3\xa9'"},
      {"x\nInjected: it's \\ here", "$'x\\x0AInjected: it\\'s \\\\ here'"},
      {"\x1b[2J", "$'\\x1B[2J'"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shell_quoted(c.outside), c.quoted) << c.quoted;
  }
}

}  // namespace
}  // namespace text
