// The companions' UTF-8 texts for a terminal that shows only ASCII.
#include "text/ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace text {
namespace {

TEST(Ascii, EachCharacterAsAReaderWouldTypeIt) {
  struct Case {
    std::string utf8, ascii;
  };
  const Case cases[] = {
      {"", ""},
      {"1.234 V, DC voltage", "1.234 V, DC voltage"},
      {"25,0 °C, température, calibre 200 °C",
       "25,0 degC, temperature, calibre 200 degC"},
      {"0.1 µA", "0.1 uA"},
      {"1.999 kΩ", "1.999 kOhm"},
      {"réponse tronquée ; à çà", "reponse tronquee ; a ca"},
      {"ÉCHEC", "ECHEC"},
      {"« pas de valeur »", "\" pas de valeur \""},
      {"arrêt…", "arret..."},
      {"×", "x"},
      {"a\u00A0:", "a :"},
      // Nothing to spell it with, or no character at all.
      {"€ ▁", "? ?"},
      {"a\xFF"
       "b",
       "a?b"},
      {"\xC3", "?"},
  };
  for (const Case& c : cases) {
    const std::string ascii = ascii_from_utf8(c.utf8);
    EXPECT_EQ(ascii, c.ascii) << c.utf8;
    for (const char byte : ascii) {
      EXPECT_LT(static_cast<unsigned char>(byte), 0x80) << c.utf8;
    }
  }
}

}  // namespace
}  // namespace text
