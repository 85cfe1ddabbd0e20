// The channel guide: for each range code, what each ea and ead channel
// answers and under which name, made from the driver's own tables.
#ifndef PROBE_CHANNEL_GUIDE_H_
#define PROBE_CHANNEL_GUIDE_H_

#include <string>
#include <string_view>

#include "channels/analog_scaling.h"
#include "meter/range_codes.h"
#include "text/language.h"

namespace probe {

/// "round(v × 10) + 32768", "v / 1000", "777" for no value: the formula's
/// steps as the guide writes them.
std::string formula_text(const channels::Formula& formula);

/// Where the name of the channel ("ea" or "ead", channel) on this code says
/// another unit than its value has: the value's real unit, with a point
/// ("0.1 Ω"); nullptr on every other channel. Hosts rely on the names as
/// they are, so the guide only adds a note.
const char* unit_beside_name(meter::RangeCode code, std::string_view command,
                             int channel);

/// The whole guide, lines ended by LF.
std::string channel_guide(text::Language language);

}  // namespace probe

#endif  // PROBE_CHANNEL_GUIDE_H_
