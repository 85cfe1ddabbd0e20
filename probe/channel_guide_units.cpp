/*
 * Works out whether a channel's name claims another unit than its number has, by bringing both to
 * the same form, a power of ten of a base unit plus an offset flag. unit_of_name() reads the claim
 * from the name, unit_of_value() derives the truth from the range's unit and the formula, and
 * unit_beside_name() compares them. unit_in_words() turns a result back into text. A text that
 * cannot be read gives nothing, which ends the comparison without a note.
 */
#include "probe/channel_guide_units.h"

#include <cstdlib>

#include "text/message.h"

namespace probe {
namespace {

struct Prefix {
  const char* text;
  int power;
};

// In rising order, for the nearest prefix to a power of ten.
constexpr Prefix kPrefixes[] = {
    {"p", -12}, {"n", -9}, {"µ", -6}, {"m", -3}, {"", 0}, {"k", 3}, {"M", 6},
};

// None of these, nor an alias, begins with a letter of kPrefixes, so a unit can be split in only
// one way.
constexpr const char* kBases[] = {"V", "A", "Hz", "Ω", "F", "°C", "°F", "K"};

struct Alias {
  const char* name;
  const char* base;
};

// The spellings of the channel names.
constexpr Alias kAliases[] = {
    {"ohms", "Ω"},
    {"Ohms", "Ω"},
    {"Kelvin", "K"},
};

std::optional<std::string> base_unit(std::string_view text) {
  for (const Alias& alias : kAliases) {
    if (text == alias.name) return alias.base;
  }
  for (const char* base : kBases) {
    if (text == base) return base;
  }
  return std::nullopt;
}

bool starts_with(std::string_view text, std::string_view start) {
  // substr() cuts the count to what is there, so a shorter text is merely unequal; an empty start
  // matches every text, as the empty prefix needs.
  return text.substr(0, start.size()) == start;
}

bool ends_with(std::string_view text, std::string_view end) {
  // The size test must come first, or the subtraction would wrap and substr() would throw.
  return text.size() >= end.size() &&
         text.substr(text.size() - end.size()) == end;
}

// Treats what as a set of characters, not as a word to remove.
void trim(std::string_view& text, std::string_view what) {
  while (!text.empty() && what.find(text.front()) != std::string_view::npos)
    text.remove_prefix(1);
  while (!text.empty() && what.find(text.back()) != std::string_view::npos)
    text.remove_suffix(1);
}

// 10^power as a decimal with a point: "100", "1", "0.01".
std::string power_of_ten(int power) {
  if (power >= 0) return "1" + std::string(static_cast<size_t>(power), '0');
  return "0." + std::string(static_cast<size_t>(-power - 1), '0') + "1";
}

}  // namespace

std::optional<CountedUnit> parse_unit(std::string_view unit) {
  for (const Prefix& prefix : kPrefixes) {
    // A matching prefix is not enough, since the rest must be a known base: "mV" leaves "V" and
    // gives power -3, while "diode" passes the empty prefix and finds no base.
    if (!starts_with(unit, prefix.text)) continue;
    const auto base =
        base_unit(unit.substr(std::string_view(prefix.text).size()));
    if (base) return CountedUnit{*base, prefix.power, false};
  }
  return std::nullopt;
}

std::optional<CountedUnit> unit_of_name(std::string_view name) {
  // "=" and "alt" (alternating) say what the number is, not its unit.
  trim(name, " =");
  // The trim before this uncovers a trailing " alt", and the one after it removes any spaces that
  // were in front of it.
  if (ends_with(name, " alt")) name.remove_suffix(4);
  trim(name, " =");
  bool offset = false;
  const size_t plus = name.find('+');
  if (plus != std::string_view::npos) {
    std::string_view added = name.substr(plus + 1);
    trim(added, " ");
    // Any other addend makes the name unreadable, so it yields no unit rather than a wrong one.
    if (added != "32768") return std::nullopt;
    offset = true;
    name = name.substr(0, plus);
    trim(name, " ");
  }
  // "mV*10" and "10*V" count tenths; "ohms/10" counts tens.
  int power = 0;
  if (starts_with(name, "10*")) {
    power = -1;
    name.remove_prefix(3);
  } else if (ends_with(name, "*10")) {
    power = -1;
    name.remove_suffix(3);
  } else if (ends_with(name, "/10")) {
    power = 1;
    name.remove_suffix(3);
  }
  std::optional<CountedUnit> unit = parse_unit(name);
  if (!unit) return std::nullopt;
  // Adds the name's factor to its prefix: "mV*10 +32768 =" is cut down to "mV", -3, and with -1
  // for the "*10" it counts 10^-4 V with the offset set.
  unit->power += power;
  unit->offset = offset;
  return unit;
}

std::optional<CountedUnit> unit_of_value(std::string_view value_unit,
                                         FormulaEffect effect) {
  std::optional<CountedUnit> unit = parse_unit(value_unit);
  if (!unit) return std::nullopt;
  if (effect.kelvin) {
    // + 273.15 turns degrees Celsius into kelvins of the same size.
    if (unit->base != "°C") return std::nullopt;
    unit->base = "K";
  }
  // v × 10^p counts units 10^p times smaller.
  unit->power -= effect.power;
  unit->offset = effect.offset;
  return unit;
}

std::optional<CountedUnit> unit_beside_name(std::string_view value_unit,
                                            FormulaEffect effect,
                                            std::string_view name) {
  const std::optional<CountedUnit> value = unit_of_value(value_unit, effect);
  const std::optional<CountedUnit> named = unit_of_name(name);
  // A value in "mV" scaled by 10 with the offset also comes to 10^-4 V, so it agrees with the name
  // "mV*10 +32768 =". A value in "Ω" scaled by 10 has power -1 against 0 for "ohms", and is
  // returned.
  if (!value || !named || *value == *named) return std::nullopt;
  return value;
}

std::string unit_in_words(const CountedUnit& unit, text::Language language) {
  const Prefix* nearest = &kPrefixes[0];
  for (const Prefix& prefix : kPrefixes) {
    // Powers are whole and the prefixes lie 3 apart, so two prefixes are never equally near.
    if (std::abs(unit.power - prefix.power) <=
        std::abs(unit.power - nearest->power))
      nearest = &prefix;
  }
  std::string words;
  // What the prefix does not cover is written as a number in front: power 4 takes "k" with 1 left
  // over, giving "10 kΩ", and power -1 takes the empty prefix, giving "0.1 Ω".
  const int rest = unit.power - nearest->power;
  if (rest != 0)
    words = text::number_in_prose(power_of_ten(rest), language) + " ";
  words += nearest->text + unit.base;
  if (unit.offset) words += " + 32768";
  return words;
}

}  // namespace probe
