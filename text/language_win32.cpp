#include <windows.h>

#include "text/language.h"

namespace text {

Language user_language() {
  // The user's display language, not the locale of formats.
  const LANGID language = GetUserDefaultUILanguage();
  return PRIMARYLANGID(language) == LANG_FRENCH ? Language::fr : Language::en;
}

}  // namespace text
