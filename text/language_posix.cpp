/*
 * Hands the three locale variables, in order of precedence, to language_from_locale.
 */
#include <stdlib.h>

#include "text/language.h"

namespace text {

Language user_language() {
  return language_from_locale(getenv("LC_ALL"), getenv("LC_MESSAGES"),
                              getenv("LANG"));
}

}  // namespace text
