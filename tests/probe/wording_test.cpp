// The probe's words for ports, replies and their causes.
#include <gtest/gtest.h>

#include "probe/port_words.h"
#include "probe/reply_words.h"
#include "text/language.h"
#include "text/message.h"

namespace probe {

using text::Language;

namespace {

TEST(Messages, OpenFailuresInWords) {
  using ucommw32::OpenFailureKind;
  // One set of facts serves three kinds of failure, and each sentence takes only what concerns it:
  // the first ignores the group and the holder, the second must name the holder, and the advice
  // uses the group.
  ucommw32::ports::PortFacts port;
  port.device = "/tmp/file";
  ucommw32::ports::FailureFacts why;
  why.group = "dialout";
  why.group_id = 20;
  why.mode = 0660;
  why.holders = {{"minicom", 42}};
  EXPECT_EQ(open_failure_words({OpenFailureKind::not_serial, 0}, "", port, why,
                               Language::fr),
            "/tmp/file n'est pas un p\u00E9riph\u00E9rique s\u00E9rie");
  EXPECT_NE(open_failure_words({OpenFailureKind::held, 11}, "EAGAIN", port, why,
                               Language::en)
                .find("minicom (process 42)"),
            std::string::npos);
  // $USER stays as typed, for the user's shell to fill in when the command is run.
  EXPECT_EQ(
      open_failure_advice({OpenFailureKind::permission, 13}, why, Language::en),
      "add yourself to the group dialout, then log out and in again: "
      "sudo usermod -aG dialout $USER");
}

// Joining a group helps only if the group has a name, is not group 0, and has both the read and
// the write bit. In octal, 0660 and 0666 contain 060; 0620 has only write (020) and 0640 only read
// (040).
TEST(Messages, PermissionNamesOnlyAGroupWorthJoining) {
  using ucommw32::OpenFailureKind;
  struct Case {
    const char* group;
    uint32_t group_id;
    uint32_t mode;
    bool named;  // the group in the words and in the advice
  };
  const Case cases[] = {
      {"dialout", 20, 0660, true},
      {"uucp", 14, 0666, true},
      {"root", 0, 0660, false},      // never root's group
      {"root", 0, 0600, false},      // /dev/ttyS0, crw------- root root
      {"tty", 5, 0620, false},       // the group may not read
      {"dialout", 20, 0640, false},  // nor write
      {"dialout", 20, 0600, false},
      {"", 0, 0666, false},  // unknown: Windows shows no group
  };
  const ucommw32::ports::PortFacts port;
  for (const Case& c : cases) {
    // Made anew for each row, so no group or mode carries over from the row before.
    ucommw32::ports::FailureFacts why;
    why.group = c.group;
    why.group_id = c.group_id;
    why.mode = c.mode;
    // The mode is printed in decimal, so a failing 0660 row shows 432.
    const std::string context = std::string(c.group) + " " +
                                std::to_string(c.group_id) + " " +
                                std::to_string(c.mode);
    EXPECT_EQ(joining_group_helps(why), c.named) << context;
    for (Language language : {Language::en, Language::fr}) {
      const std::string words = open_failure_words(
          {OpenFailureKind::permission, 13}, "EACCES", port, why, language);
      const std::string advice =
          open_failure_advice({OpenFailureKind::permission, 13}, why, language);
      // With a useful group, both texts need only contain it. Without one they are compared whole,
      // which proves that no group name or sudo command slipped in.
      if (c.named) {
        EXPECT_NE(words.find(c.group), std::string::npos) << context << words;
        EXPECT_NE(advice.find(std::string("sudo usermod -aG ") + c.group),
                  std::string::npos)
            << context << advice;
      } else {
        EXPECT_EQ(words, language == Language::en
                             ? "permission denied (EACCES)"
                             : "permission refus\u00E9e (EACCES)")
            << context;
        EXPECT_EQ(advice,
                  language == Language::en
                      ? "ask the administrator for access to the device."
                      : "demandez \u00E0 l'administrateur l'acc\u00E8s au "
                        "p\u00E9riph\u00E9rique.")
            << context;
      }
    }
  }
}

}  // namespace
}  // namespace probe
