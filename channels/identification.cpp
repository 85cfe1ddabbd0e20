/*
 * Supplies the driver's two fixed texts, with accented letters as single Latin-1 bytes.
 */
#include "channels/identification.h"

namespace channels {

const char* titre() { return "TES2730 en Com1:"; }

const char* detail() {
  // The literal is split after \xE9 because the following c is a hex digit and would join the
  // escape.
  return "pilote ex\xE9"
         "cutable pour multim\xE8"
         "tre TES2730 en com1:, par "
         "Orvandel, le 3 juillet 2003";
}

}  // namespace channels
