/*
 * Walks UTF-8 text from front to back and builds its ASCII spelling, taking one character or one
 * bad byte off the view at each turn. Characters beyond ASCII are looked up in a fixed table, and
 * what it lacks comes out as a question mark.
 */
#include "text/ascii.h"

#include "text/encoding.h"

namespace text {
namespace {

// One whole UTF-8 character per row, since the lookup compares exactly one; its spelling may be
// longer: "Ω", two bytes, gives three.
struct Spelling {
  std::string_view character;
  std::string_view ascii;
};

// The characters that the companions' texts and the meter's units use,
// French's accents among them.
constexpr Spelling kSpellings[] = {
    {"à", "a"},      {"â", "a"},      {"ä", "a"},  {"ç", "c"},   {"é", "e"},
    {"è", "e"},      {"ê", "e"},      {"ë", "e"},  {"î", "i"},   {"ï", "i"},
    {"ô", "o"},      {"ö", "o"},      {"ù", "u"},  {"û", "u"},   {"ü", "u"},
    {"ÿ", "y"},      {"œ", "oe"},     {"æ", "ae"}, {"À", "A"},   {"Â", "A"},
    {"Ä", "A"},      {"Ç", "C"},      {"É", "E"},  {"È", "E"},   {"Ê", "E"},
    {"Ë", "E"},      {"Î", "I"},      {"Ï", "I"},  {"Ô", "O"},   {"Ö", "O"},
    {"Ù", "U"},      {"Û", "U"},      {"Ü", "U"},  {"Œ", "OE"},  {"Æ", "AE"},
    {"°", "deg"},    {"µ", "u"},      {"μ", "u"},  {"Ω", "Ohm"}, {"±", "+/-"},
    {"×", "x"},      {"…", "..."},    {"«", "\""}, {"»", "\""},  {"“", "\""},
    {"”", "\""},     {"‘", "'"},      {"’", "'"},  {"–", "-"},   {"—", "-"},
    {"\u00A0", " "}, {"\u202F", " "},
};

}  // namespace

std::string ascii_from_utf8(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    if (static_cast<unsigned char>(text[0]) < 0x80) {
      out += text[0];
      text.remove_prefix(1);
      continue;
    }
    const size_t length = utf8_start(text).length;
    if (length == 0) {
      out += '?';
      text.remove_prefix(1);
      continue;
    }
    const std::string_view character = text.substr(0, length);
    // Stays when no row matches, so "e" followed by a combining U+0301 gives "e?".
    std::string_view spelled = "?";
    for (const Spelling& spelling : kSpellings) {
      if (spelling.character == character) spelled = spelling.ascii;
    }
    out += spelled;
    text.remove_prefix(length);
  }
  return out;
}

}  // namespace text
