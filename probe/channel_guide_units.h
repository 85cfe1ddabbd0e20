// The unit a channel's number really has, against the unit its name says.
// Hosts rely on the names as they are, so where the two differ the guide
// only adds a note. A name this reading does not know ("diode") is never
// marked.
#ifndef PROBE_CHANNEL_GUIDE_UNITS_H_
#define PROBE_CHANNEL_GUIDE_UNITS_H_

#include <optional>
#include <string>
#include <string_view>

#include "text/language.h"

namespace probe {

/// What one count of a channel's number is: 10^power of a base unit ("V",
/// "Ω", "Hz", "°C", "K", ...), with 32768 added or not.
struct CountedUnit {
  std::string base;
  int power = 0;
  bool offset = false;

  bool operator==(const CountedUnit& other) const {
    return base == other.base && power == other.power && offset == other.offset;
  }
};

/// What a formula does to v's unit: v × 10^power, then Celsius to kelvin
/// (+ 273.15) and + 32768 where it says so.
struct FormulaEffect {
  int power;
  bool kelvin;
  bool offset;
};

/// "kΩ", "µF", "°C" (UTF-8) as a counted unit; nothing for another text.
std::optional<CountedUnit> parse_unit(std::string_view unit);

/// A channel's name in UTF-8 ("mV*10 +32768 =", "10*V ", "ohms/10",
/// "µA alt", "Kelvin") as the unit it claims; nothing for a name that
/// names no unit.
std::optional<CountedUnit> unit_of_name(std::string_view name);

/// The unit of the number that the formula makes of v in value_unit.
std::optional<CountedUnit> unit_of_value(std::string_view value_unit,
                                         FormulaEffect effect);

/// The unit of the value where the name claims another one; nothing when
/// they agree or either is unknown.
std::optional<CountedUnit> unit_beside_name(std::string_view value_unit,
                                            FormulaEffect effect,
                                            std::string_view name);

/// "mHz", "10 kΩ", "0.1 Ω" ("0,1 Ω" in French), "0.1 K + 32768".
std::string unit_in_words(const CountedUnit& unit, text::Language language);

}  // namespace probe

#endif  // PROBE_CHANNEL_GUIDE_UNITS_H_
