// Language choice, message filling and the text conversions.
#include <gtest/gtest.h>

#include "probe/port_words.h"
#include "probe/reply_words.h"
#include "text/encoding.h"
#include "text/language.h"
#include "text/message.h"

namespace probe {

using text::fill;
using text::number_in_prose;
using text::Language;
using text::language_from_locale;
using text::utf16_from_utf8;
using text::utf8_from_1252;
using text::utf8_from_utf16;

namespace {

TEST(Language, TheFirstSetVariableDecides) {
  struct Case {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    Language language;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, Language::en},
      {nullptr, nullptr, "fr_FR.UTF-8", Language::fr},
      {"", "", "fr_CA", Language::fr},
      {"C", nullptr, "fr_FR.UTF-8", Language::en},
      {nullptr, "fr_BE@euro", "en_US.UTF-8", Language::fr},
      {"fr", nullptr, nullptr, Language::fr},
      {"fur_IT", nullptr, nullptr, Language::en},
      {"POSIX", "fr_FR", "fr_FR", Language::en},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(language_from_locale(c.lc_all, c.lc_messages, c.lang), c.language)
        << (c.lc_all ? c.lc_all : "-") << (c.lang ? c.lang : "-");
  }
}

TEST(Messages, FillTakesValuesAsTheyAre) {
  EXPECT_EQ(fill("{1} and {2}", {"a", "b"}), "a and b");
  EXPECT_EQ(fill("{2}{1}{2}", {"x", "y"}), "yxy");
  // A value is never read as a pattern; a missing one stays visible.
  EXPECT_EQ(fill("[{1}] {3}", {"{2}%s%n", "z"}), "[{2}%s%n] {3}");
  EXPECT_EQ(fill("{", {}), "{");
}

TEST(Messages, NumbersInFrenchProseTakeTheComma) {
  struct Case {
    const char* number;
    Language language;
    const char* prose;
  };
  const Case cases[] = {
      {"-20.5", Language::fr, "-20,5"}, {"-20.5", Language::en, "-20.5"},
      {"0.001", Language::fr, "0,001"}, {"1999", Language::fr, "1999"},
      {"", Language::fr, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(number_in_prose(c.number, c.language), c.prose) << c.number;
  }
}

TEST(Messages, OpenFailuresInWords) {
  using ucommw32::OpenFailureKind;
  ports::PortFacts port;
  port.device = "/tmp/file";
  ports::FailureFacts why;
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
  EXPECT_EQ(
      open_failure_advice({OpenFailureKind::permission, 13}, why, Language::en),
      "add yourself to the group dialout, then log out and in again: "
      "sudo usermod -aG dialout $USER");
}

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
  const ports::PortFacts port;
  for (const Case& c : cases) {
    ports::FailureFacts why;
    why.group = c.group;
    why.group_id = c.group_id;
    why.mode = c.mode;
    const std::string context = std::string(c.group) + " " +
                                std::to_string(c.group_id) + " " +
                                std::to_string(c.mode);
    EXPECT_EQ(joining_group_helps(why), c.named) << context;
    for (Language language : {Language::en, Language::fr}) {
      const std::string words = open_failure_words(
          {OpenFailureKind::permission, 13}, "EACCES", port, why, language);
      const std::string advice =
          open_failure_advice({OpenFailureKind::permission, 13}, why, language);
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

TEST(TextEncoding, DriverTextsToUtf8AndUtf16) {
  EXPECT_EQ(utf8_from_1252("\xB5"
                           "A =\xB0"),
            "\u00B5A =\u00B0");
  EXPECT_EQ(utf8_from_1252("\x80\x81"), "\u20AC\xEF\xBF\xBD");
  EXPECT_EQ(utf16_from_utf8("\u00E9\u20AC"), u"\u00E9\u20AC");
  EXPECT_EQ(utf16_from_utf8("\xF0\x9F\x98\x80"), u"\U0001F600");
  EXPECT_EQ(utf16_from_utf8("a\xC3"), u"a\uFFFD");
  EXPECT_EQ(utf16_from_utf8("\xC0\xAF"), u"\uFFFD");  // overlong
  EXPECT_EQ(utf8_from_utf16(u"\u00E9\U0001F600"), "\u00E9\xF0\x9F\x98\x80");
  EXPECT_EQ(utf8_from_utf16(std::u16string(1, char16_t(0xD800))),
            "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace probe
