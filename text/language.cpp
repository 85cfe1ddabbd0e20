/*
 * Finds the row of kLanguages for a --lang value, by its exact code, or for a locale setting, by
 * the code it starts with.
 */
#include "text/language.h"

#include <initializer_list>

namespace text {

std::optional<Language> language_named(std::string_view value) {
  for (const LanguageRow& row : kLanguages) {
    if (value == row.code) return row.language;
  }
  return std::nullopt;
}

Language language_from_locale(const char* lc_all, const char* lc_messages,
                              const char* lang) {
  for (const char* setting : {lc_all, lc_messages, lang}) {
    if (setting == nullptr || setting[0] == '\0') continue;
    const std::string_view given = setting;
    for (const LanguageRow& row : kLanguages) {
      const std::string_view code = row.code;
      if (given.substr(0, code.size()) != code) continue;
      // "fr", "fr_FR", "fr.UTF-8", "fr@euro"; not "fur_IT".
      const std::string_view rest = given.substr(code.size());
      if (rest.empty() || rest[0] == '_' || rest[0] == '.' || rest[0] == '@')
        return row.language;
    }
    // A setting that matches no row still ends the search: with "de_DE" in lc_all and "fr_FR" in
    // lang, the answer is the first row, not French.
    return kLanguages[0].language;
  }
  return kLanguages[0].language;
}

}  // namespace text
