// Which consoles show the block characters: the same rule on every build,
// so that both builds' unit tests check it.
#include <string>
#include <string_view>

#include "text/console.h"

namespace text {
namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// "fr_FR.UTF-8", "C.utf8", "en_US.UTF-8@euro": the codeset after the point.
bool names_utf8(std::string_view setting) {
  const size_t point = setting.find('.');
  if (point == std::string_view::npos) return false;
  std::string_view codeset = setting.substr(point + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  std::string folded;
  for (char c : codeset) {
    if (c != '-') folded += lower(c);
  }
  return folded == "utf8";
}

}  // namespace

bool shows_blocks(bool windows_console, const char* lc_all,
                  const char* lc_ctype, const char* lang) {
  if (windows_console) return true;
  // The first one set decides, as for the C library's own choice.
  for (const char* setting : {lc_all, lc_ctype, lang}) {
    if (setting != nullptr && setting[0] != '\0') return names_utf8(setting);
  }
  return false;
}

}  // namespace text
