#include "text/language.h"

#include <initializer_list>

namespace text {

std::optional<Language> language_named(std::string_view value) {
  if (value == "fr") return Language::fr;
  if (value == "en") return Language::en;
  return std::nullopt;
}

Language language_from_locale(const char* lc_all, const char* lc_messages,
                              const char* lang) {
  for (const char* setting : {lc_all, lc_messages, lang}) {
    if (setting == nullptr || setting[0] == '\0') continue;
    const bool french = setting[0] == 'f' && setting[1] == 'r' &&
                        (setting[2] == '\0' || setting[2] == '_' ||
                         setting[2] == '.' || setting[2] == '@');
    return french ? Language::fr : Language::en;
  }
  return Language::en;
}

}  // namespace text
