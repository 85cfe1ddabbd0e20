#include <windows.h>

#include "text/language.h"

namespace text {

Language user_language() {
  // The user's display language, not the locale of formats. It cannot fail.
  const LANGID language = GetUserDefaultUILanguage();
  for (const LanguageRow& row : kLanguages) {
    if (PRIMARYLANGID(language) == row.windows_primary) return row.language;
  }
  return kLanguages[0].language;
}

}  // namespace text
