// The probe's words for ports, replies and their causes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnosis/port_words.h"
#include "diagnosis/reply_words.h"
#include "text/language.h"
#include "text/message.h"

namespace diagnosis {

using text::Language;

namespace {

// Which reason each open failure gives, with which values, group and
// programs.
TEST(OpenFailure, EachFailureChoosesItsReason) {
  using ucommw32::OpenFailureKind;
  ucommw32::ports::PortFacts port;
  // The device name holds an ESC byte that starts a terminal sequence. The hex escape ends at the
  // bracket, which is not a hex digit. The not_serial row expects the byte back as the four
  // visible characters \x1B.
  port.device = "/tmp/\x1B[2Jfile";
  // These facts are filled in once and passed for every kind, so a row with an empty group or zero
  // holders proves that the choice leaves out facts that do not belong to its failure.
  ucommw32::ports::FailureFacts why;
  why.group = "dialout";
  why.group_id = 20;
  why.mode = 0660;
  why.holders = {{"minicom", 42}, {"cat", 7}};
  struct Case {
    OpenFailureKind kind;
    const char* code;
    // Compared by address: a row passes only with that very message object, not with another of
    // equal text.
    const text::Message* message;
    std::vector<std::string> values;
    std::string group;
    size_t holders;
  };
  const Case cases[] = {
      {OpenFailureKind::none, "", nullptr, {}, "", 0},
      {OpenFailureKind::no_device, "ENOENT", &kNoDevice, {"ENOENT"}, "", 0},
      {OpenFailureKind::permission,
       "EACCES",
       &kPermission,
       {"EACCES"},
       "dialout",
       0},
      {OpenFailureKind::held, "EAGAIN", &kHeld, {"EAGAIN"}, "", 2},
      // The device is named, its name shown safely; no code.
      {OpenFailureKind::not_serial,
       "ENOTTY",
       &kNotSerial,
       {"/tmp/\\x1B[2Jfile"},
       "",
       0},
      {OpenFailureKind::other, "EIO", &kRefused, {"EIO"}, "", 0},
  };
  for (const Case& c : cases) {
    // The number beside the kind stays 1 in every row, so an expected value such as EACCES can
    // only come from the code string.
    const OpenFailureChoice choice =
        open_failure_choice({c.kind, 1}, c.code, port, why);
    EXPECT_EQ(choice.reason.message, c.message) << c.code;
    EXPECT_EQ(choice.reason.values, c.values) << c.code;
    EXPECT_EQ(choice.group, c.group) << c.code;
    EXPECT_EQ(choice.holders.size(), c.holders) << c.code;
  }
}

// The reason with the group or the programs after it, in each language.
TEST(OpenFailure, TheWholeSentence) {
  using ucommw32::OpenFailureKind;
  const ucommw32::ports::PortFacts port;
  ucommw32::ports::FailureFacts why;
  why.group = "dialout";
  why.group_id = 20;
  why.mode = 0660;
  // The second name starts with an ESC byte, to show that the names of programs are escaped in the
  // sentence too.
  why.holders = {{"minicom", 42}, {"\x1B]0;x", 7}};
  // Port and facts are captured by reference and stay the same, so the sentences below differ only
  // through kind, code and language. The permission sentences must therefore leave out the two
  // holders, and the held ones the group.
  const auto words = [&](OpenFailureKind kind, const char* code,
                         Language language) {
    return open_failure_words({kind, 1}, code, port, why, language);
  };
  EXPECT_EQ(words(OpenFailureKind::permission, "EACCES", Language::en),
            "permission denied (EACCES); the device belongs to the group "
            "dialout");
  EXPECT_EQ(words(OpenFailureKind::permission, "EACCES", Language::fr),
            "permission refus\u00E9e (EACCES) ; le p\u00E9riph\u00E9rique "
            "appartient au groupe dialout");
  // A program names itself: outside text, shown safely.
  EXPECT_EQ(words(OpenFailureKind::held, "EAGAIN", Language::en),
            "the port is held by another program (EAGAIN): minicom (process "
            "42), \\x1B]0;x (process 7)");
  EXPECT_EQ(words(OpenFailureKind::held, "EAGAIN", Language::fr),
            "le port est tenu par un autre programme (EAGAIN) : minicom "
            "(processus 42), \\x1B]0;x (processus 7)");
  // $USER is expected literally, for the reader's own shell to expand.
  EXPECT_EQ(
      open_failure_advice({OpenFailureKind::permission, 13}, why, Language::en),
      "add yourself to the group dialout, then log out and in again: "
      "sudo usermod -aG dialout $USER");
}

// In the rows, a group is named only when it is known, is not root's and has both its read and
// write bits. Mode 0620 masked with 0060 leaves 0020, write alone, and 0640 leaves 0040, read
// alone; 0660 and 0666 keep both.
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
    ucommw32::ports::FailureFacts why;
    why.group = c.group;
    why.group_id = c.group_id;
    why.mode = c.mode;
    // The mode is printed in decimal, so a failure on 0660 shows 432 and one on 0620 shows 400.
    const std::string context = std::string(c.group) + " " +
                                std::to_string(c.group_id) + " " +
                                std::to_string(c.mode);
    // The predicate, the chosen group and the advice are checked against the same flag, so they
    // cannot drift apart.
    EXPECT_EQ(joining_group_helps(why), c.named) << context;
    EXPECT_EQ(open_failure_choice({OpenFailureKind::permission, 13}, "EACCES",
                                  port, why)
                  .group,
              c.named ? c.group : "")
        << context;
    for (Language language : {Language::en, Language::fr}) {
      const std::string advice =
          open_failure_advice({OpenFailureKind::permission, 13}, why, language);
      if (c.named) {
        // The command is the same in both languages, so a search finds it whatever words surround
        // it.
        EXPECT_NE(advice.find(std::string("sudo usermod -aG ") + c.group),
                  std::string::npos)
            << context << advice;
      } else {
        // The whole sentence is compared here, which also proves that no usermod command is
        // offered.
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
}  // namespace diagnosis
