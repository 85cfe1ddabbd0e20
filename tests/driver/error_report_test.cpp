/*
 * Checks the French text that format_error_report builds from a Stop and a module name, byte for
 * byte, with one byte for each accented letter. The stops come from the helpers for each cause,
 * except one built by hand to control its message. The texts for output error codes are checked
 * separately through output_message.
 */
#include "driver/error_report.h"

#include <gtest/gtest.h>

#include <string>

namespace driver {
namespace {

TEST(ErrorReport, FillsTheTemplateByteForByte) {
  // The code appears as eight hexadecimal digits, and the helper's numeric argument shows in the
  // last ones: 2 gives 00000102 here, 3 gives 00000203 in the next case.
  EXPECT_EQ(format_error_report(not_a_number_stop("abc", 2), "tes2730.exe"),
            "Exception EConvertError dans le module tes2730.exe \xE0 "
            "00000102.\n'abc' n'est pas une valeur en virgule flottante "
            "correcte.");
  // The literal is split after \xE9 because a hexadecimal escape takes every hex digit that
  // follows, and the b of the next letters would be one.
  EXPECT_EQ(format_error_report(number_overflow_stop(3), "tes2730"),
            "Exception EOverflow dans le module tes2730 \xE0 00000203.\n"
            "D\xE9"
            "bordement en virgule flottante.");
  EXPECT_EQ(format_error_report(invalid_rounding_stop(2), "tes2730"),
            "Exception EInvalidOp dans le module tes2730 \xE0 00000302.\n"
            "Op\xE9"
            "ration en virgule flottante incorrecte.");
  EXPECT_EQ(format_error_report(single_overflow_stop(3), "tes2730"),
            "Exception EOverflow dans le module tes2730 \xE0 00000403.\n"
            "D\xE9"
            "bordement en virgule flottante.");
  EXPECT_EQ(format_error_report(output_stop(101, true), "tes2730"),
            "Exception EInOutError dans le module tes2730 \xE0 00000500.\n"
            "Disque plein.");
}

TEST(ErrorReport, AddsNoSecondFullStop) {
  // A message that already ends in a full stop keeps just that one.
  const Stop stop{ErrorKind::in_out, 0x500, "Fin."};
  EXPECT_EQ(format_error_report(stop, "p"),
            "Exception EInOutError dans le module p \xE0 00000500.\nFin.");
}

TEST(ErrorReport, TakesTheWordAsDataNotAsFormat) {
  const std::string report =
      format_error_report(not_a_number_stop("%s%n%p%%\n", 2), "p");
  // The conversions, the doubled percent sign and the newline must all come out unchanged between
  // the quotes.
  EXPECT_NE(report.find("'%s%n%p%%\n' n'est pas"), std::string::npos);
}

TEST(ErrorReport, StaysBoundedAndWellFormedForAHugeWord) {
  for (size_t length : {900u, 1000u, 32000u, 131072u}) {
    const std::string word(length, 'w');
    const std::string report =
        format_error_report(not_a_number_stop(word, 2), "tes2730.exe");
    // Both ends of the report must survive the size limit, so only the word may be shortened.
    EXPECT_LE(report.size(), kMaxReportBytes);
    EXPECT_EQ(report.rfind("Exception EConvertError dans le module ", 0), 0u);
    const std::string end =
        "' n'est pas une valeur en virgule flottante correcte.";
    // Without this check a shorter report would make the unsigned subtraction below wrap round.
    ASSERT_GE(report.size(), end.size());
    EXPECT_EQ(report.substr(report.size() - end.size()), end);
  }
}

TEST(OutputMessage, ComesFromTheTableOrNamesTheCode) {
  struct Case {
    uint32_t code;
    bool system_code;
    const char* message;
  };
  const Case cases[] = {
      {2, true, "Fichier introuvable"},
      {3, true, "Nom de fichier incorrect"},
      {4, true, "Trop de fichiers ouverts"},
      {5, true,
       "Acc\xE8"
       "s au fichier refus\xE9"},
      {100, true, "Lecture au-del\xE0 de la fin de fichier"},
      {101, true, "Disque plein"},
      {106, true, "Saisie num\xE9rique incorrecte"},
      {6, true, "Erreur E/S 6"},
      {112, true, "Erreur E/S 112"},
      // An errno without a table counterpart is named, never mistaken for
      // the system code that has the same number.
      {5, false, "Erreur E/S 5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(output_message(c.code, c.system_code), c.message) << c.code;
  }
}

}  // namespace
}  // namespace driver
