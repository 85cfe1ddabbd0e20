// The meter's ranges in words, in French and English: "DC voltage, 2 V
// range", "tension continue, calibre 2 V".
#ifndef METER_RANGE_WORDS_H_
#define METER_RANGE_WORDS_H_

#include <string>

#include "meter/range_codes.h"
#include "text/language.h"

namespace meter {

/// The function and range of a code; for a code this meter does not send,
/// words that say so.
std::string range_in_words(RangeCode code, text::Language language);

}  // namespace meter

#endif  // METER_RANGE_WORDS_H_
