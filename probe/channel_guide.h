// The channel guide: for each range code, what each ea and ead channel
// answers and under which name, made from the driver's own tables.
#ifndef PROBE_CHANNEL_GUIDE_H_
#define PROBE_CHANNEL_GUIDE_H_

#include <string>

#include "channels/analog_scaling.h"
#include "probe/channel_guide_units.h"
#include "text/language.h"

namespace probe {

/// "round(v × 10) + 32768", "v / 1000", "777" for no value.
const char* formula(channels::IntegerScale scale);
const char* formula(channels::RealScale scale);

/// What the formula does to v's unit, for the check of the channel's name.
FormulaEffect formula_effect(channels::IntegerScale scale);
FormulaEffect formula_effect(channels::RealScale scale);

/// The whole guide, lines ended by LF.
std::string channel_guide(text::Language language);

}  // namespace probe

#endif  // PROBE_CHANNEL_GUIDE_H_
