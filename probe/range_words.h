// The meter's ranges in words, in French and English, and the unit of the
// number on its display: data for the diagnosis, the log and the guide.
#ifndef PROBE_RANGE_WORDS_H_
#define PROBE_RANGE_WORDS_H_

#include <string>
#include <vector>

#include "meter/range_codes.h"
#include "text/language.h"

namespace probe {

/// Whether the meter has this range (code 67, which a channel serves, is
/// not one of them).
bool is_meter_range(meter::RangeCode code);

/// "DC voltage, 2 V range", "tension continue, calibre 2 V"; for a code
/// this meter does not send, words that say so.
std::string range_in_words(meter::RangeCode code, text::Language language);

/// The unit of the number on the display, in UTF-8 ("V", "kΩ", "°C");
/// "" where the meter names none or the code is unknown.
const char* display_unit(meter::RangeCode code);

/// The unit of the decoded value v the channels scale: as the display's,
/// except Hz for the frequency range.
const char* value_unit(meter::RangeCode code);

/// Every code that has words, in the order of the meter's range table.
std::vector<meter::RangeCode> described_codes();

}  // namespace probe

#endif  // PROBE_RANGE_WORDS_H_
