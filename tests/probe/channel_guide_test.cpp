// The channel guide: its formulas' texts, and its notes on the channels
// whose name says another unit than their value has, checked against an
// independent reading of the names.
#include "probe/channel_guide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>

#include "channels/analog_inputs.h"
#include "channels/analog_scaling.h"
#include "meter/range_table.h"
#include "text/encoding.h"
#include "text/message.h"

namespace probe {
namespace {

using text::Language;

// The oracle: the units the driver's channel names claim, read from the
// names themselves, against the units their formulas give the value. The
// guide keeps the result as a table; this reading checks that table.
using channels::Formula;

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

struct Prefix {
  const char* text;
  int power;
};

// In rising order, for the nearest prefix to a power of ten.
constexpr Prefix kPrefixes[] = {
    {"p", -12}, {"n", -9}, {"µ", -6}, {"m", -3}, {"", 0}, {"k", 3}, {"M", 6},
};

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
  return text.substr(0, start.size()) == start;
}

bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() &&
         text.substr(text.size() - end.size()) == end;
}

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

// "kΩ", "µF", "°C" (UTF-8) as a counted unit; nothing for another text.
std::optional<CountedUnit> parse_unit(std::string_view unit) {
  for (const Prefix& prefix : kPrefixes) {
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
  if (ends_with(name, " alt")) name.remove_suffix(4);
  trim(name, " =");
  bool offset = false;
  const size_t plus = name.find('+');
  if (plus != std::string_view::npos) {
    std::string_view added = name.substr(plus + 1);
    trim(added, " ");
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
  unit->power += power;
  unit->offset = offset;
  return unit;
}

std::optional<CountedUnit> unit_of_value(std::string_view value_unit,
                                         const Formula& effect) {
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

std::optional<CountedUnit> unit_where_name_differs(std::string_view value_unit,
                                                   const Formula& effect,
                                                   std::string_view name) {
  const std::optional<CountedUnit> value = unit_of_value(value_unit, effect);
  const std::optional<CountedUnit> named = unit_of_name(name);
  if (!value || !named || *value == *named) return std::nullopt;
  return value;
}

std::string unit_in_words(const CountedUnit& unit, text::Language language) {
  const Prefix* nearest = &kPrefixes[0];
  for (const Prefix& prefix : kPrefixes) {
    if (std::abs(unit.power - prefix.power) <=
        std::abs(unit.power - nearest->power))
      nearest = &prefix;
  }
  std::string words;
  const int rest = unit.power - nearest->power;
  if (rest != 0)
    words = text::number_in_prose(power_of_ten(rest), language) + " ";
  words += nearest->text + unit.base;
  if (unit.offset) words += " + 32768";
  return words;
}

// What a formula does to v's unit: x 10^power, Celsius to kelvin, + 32768.
struct Effect {
  int power;
  bool kelvin;
  bool offset;
};

Formula effect(Effect e) {
  return {true, e.kelvin, e.power, e.offset, e.offset};
}

std::string shown(const std::optional<CountedUnit>& unit) {
  if (!unit) return "none";
  return unit->base + " 10^" + std::to_string(unit->power) +
         (unit->offset ? " +32768" : "");
}

TEST(ChannelUnits, NamesAsTheUnitTheyClaim) {
  struct Case {
    const char* name;
    const char* unit;
  };
  const Case cases[] = {
      {"mV*10 =", "V 10^-4"},
      {"mV*10 +32768 =", "V 10^-4 +32768"},
      {"10*V ", "V 10^-1"},
      {"V + 32768 =", "V 10^0 +32768"},
      {"°C*10+32768", "°C 10^-1 +32768"},
      {"µA +32768", "A 10^-6 +32768"},
      {"ohms/10", "Ω 10^1"},
      {"kOhms", "Ω 10^3"},
      {"µA alt", "A 10^-6"},
      {"V*10 alt", "V 10^-1"},
      {"Kelvin", "K 10^0"},
      {"kHz", "Hz 10^3"},
      {"pF", "F 10^-12"},
      // Names that name no unit are never marked.
      {"diode", "none"},
      {"", "none"},
      {"V + 100", "none"},
      {"mV*20", "none"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(unit_of_name(c.name)), c.unit) << c.name;
  }
}

TEST(ChannelUnits, FormulasChangeTheUnitOfV) {
  struct Case {
    const char* value_unit;
    Effect effect;
    const char* unit;
  };
  const Case cases[] = {
      {"Hz", {3, false, false}, "Hz 10^-3"},
      {"kΩ", {-1, false, false}, "Ω 10^4"},
      {"mV", {1, false, true}, "V 10^-4 +32768"},
      {"°C", {1, true, true}, "K 10^-1 +32768"},
      {"°C", {0, true, false}, "K 10^0"},
      {"°F", {0, true, false}, "none"},  // no kelvin from Fahrenheit
      {"", {0, false, false}, "none"},   // the diode test has no unit
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(unit_of_value(c.value_unit, effect(c.effect))), c.unit)
        << c.value_unit;
  }
}

TEST(ChannelUnits, OnlyANameThatSaysAnotherUnitIsMarked) {
  struct Case {
    const char* value_unit;
    Effect effect;
    const char* name;
    const char* mark;
  };
  const Case cases[] = {
      {"V", {3, false, false}, "mV =", "none"},
      {"kΩ", {2, false, false}, "ohms/10", "none"},
      {"kΩ", {-1, false, false}, "ohms/10", "Ω 10^4"},
      {"Hz", {3, false, false}, "Hz", "Hz 10^-3"},
      {"Hz", {0, false, false}, "kHz", "Hz 10^0"},
      {"Ω", {1, false, false}, "ohms", "Ω 10^-1"},
      {"°C", {1, false, true}, "°C*10+32768", "none"},
      {"V", {0, false, false}, "V +32768 =", "V 10^0"},
      {"", {3, false, false}, "diode", "none"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        shown(unit_where_name_differs(c.value_unit, effect(c.effect), c.name)),
        c.mark)
        << c.value_unit << " " << c.name;
  }
}

TEST(ChannelUnits, UnitsInWordsTakeTheNearestPrefix) {
  struct Case {
    CountedUnit unit;
    Language language;
    const char* words;
  };
  const Case cases[] = {
      {{"Hz", -3, false}, Language::en, "mHz"},
      {{"Hz", 0, false}, Language::fr, "Hz"},
      {{"Ω", 4, false}, Language::fr, "10 kΩ"},
      {{"Ω", -1, false}, Language::en, "0.1 Ω"},
      {{"Ω", -1, false}, Language::fr, "0,1 Ω"},
      {{"A", -7, false}, Language::en, "0.1 µA"},
      {{"V", -2, false}, Language::en, "10 mV"},
      {{"K", -1, true}, Language::en, "0.1 K + 32768"},
      {{"F", -12, false}, Language::en, "pF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(unit_in_words(c.unit, c.language), c.words) << shown(c.unit);
  }
}

// Each formula's steps, as the channels compute them: v = 1 (or 0 °C for a
// kelvin formula) gives 10^power, plus 273.15 and 32768 where it says so.
TEST(ChannelUnits, EachFormulaIsWhatTheChannelsCompute) {
  using channels::IntegerScale;
  using channels::RealScale;
  const auto expected = [](const Formula& f) {
    return (f.kelvin ? 273.15 * std::pow(10.0, f.power)
                     : std::pow(10.0, f.power)) +
           (f.offset ? 32768.0 : 0.0);
  };
  for (const auto& row : channels::kIntegerFormulas) {
    const Formula& f = row.formula;
    if (!f.has_value) continue;
    EXPECT_EQ(channels::apply_integer_scale(row.scale, f.kelvin ? 0.0 : 1.0),
              std::lround(expected(f)))
        << formula_text(f);
  }
  for (const auto& row : channels::kRealFormulas) {
    const Formula& f = row.formula;
    if (!f.has_value) continue;
    const double value =
        channels::apply_real_scale(row.scale, f.kelvin ? 0.0 : 1.0);
    // A rounded one rounds its tenths of a kelvin.
    const double tolerance = f.rounds ? 0.5 : 1e-9 * std::fabs(value);
    EXPECT_NEAR(value, expected(f), tolerance) << formula_text(f);
  }
  EXPECT_EQ(channels::apply_integer_scale(IntegerScale::no, 1.0), 777);
  EXPECT_EQ(channels::apply_real_scale(RealScale::no, 1.0), 777.0);
}

// The guide's words for each formula, from its steps.
TEST(ChannelGuide, FormulasAreWrittenFromTheirSteps) {
  using channels::IntegerScale;
  using channels::RealScale;
  const struct {
    IntegerScale scale;
    const char* text;
  } integers[] = {
      {IntegerScale::no, "777"},
      {IntegerScale::x1, "round(v)"},
      {IntegerScale::x100, "round(v × 100)"},
      {IntegerScale::x1000_o, "round(v × 1000) + 32768"},
      {IntegerScale::kelvin, "round(v + 273.15)"},
  };
  for (const auto& c : integers) {
    EXPECT_EQ(formula_text(channels::formula(c.scale)), c.text);
  }
  const struct {
    RealScale scale;
    const char* text;
  } reals[] = {
      {RealScale::no, "777"},
      {RealScale::v, "v"},
      {RealScale::v_x10, "v × 10"},
      {RealScale::v_div1000, "v / 1000"},
      {RealScale::kelvin, "v + 273.15"},
      {RealScale::kelvin_x10_o, "round((v + 273.15) × 10) + 32768"},
  };
  for (const auto& c : reals) {
    EXPECT_EQ(formula_text(channels::formula(c.scale)), c.text);
  }
}

// The guide's table of notes is what the oracle reads in the names, on
// every channel of every code: each note there, and no other.
TEST(ChannelGuide, TheNotesAreWhereTheNamesSayAnotherUnit) {
  for (int number = 0; number < 256; ++number) {
    const auto code = static_cast<meter::RangeCode>(number);
    const char* value_unit = "";
    for (const meter::RangeRow& row : meter::kRangeTable) {
      if (row.code == code) value_unit = row.value_unit;
    }
    const auto check = [&](const char* command, int channel, Formula f,
                           const char* name) {
      const std::optional<CountedUnit> differs =
          f.has_value ? unit_where_name_differs(value_unit, f,
                                                text::utf8_from_1252(name))
                      : std::nullopt;
      const char* note = unit_beside_name(code, command, channel);
      EXPECT_EQ(note != nullptr ? note : "none",
                differs ? unit_in_words(*differs, Language::en) : "none")
          << "code " << number << ", " << command << " " << channel;
    };
    for (int channel = 0; channel < channels::kIntegerChannels; ++channel) {
      check("ea", channel,
            channels::formula(channels::integer_channel_scale(code, channel)),
            channels::integer_channel_name(code, channel));
    }
    for (int channel = 0; channel < channels::kRealChannels; ++channel) {
      check("ead", channel,
            channels::formula(channels::real_channel_scale(code, channel)),
            channels::real_channel_name(code, channel));
    }
  }
}

// On the driver's own tables, the check marks the cells whose names
// follow their tables' arithmetic but say another unit, and no other.
TEST(ChannelGuide, MarksTheCellsWhoseNameSaysAnotherUnit) {
  for (Language language : {Language::en, Language::fr}) {
    std::istringstream guide(channel_guide(language));
    std::string line;
    std::string code;
    std::set<std::string> marked;
    while (std::getline(guide, line)) {
      if (line.rfind("0x", 0) == 0) code = line.substr(0, 4);
      if (line.rfind("  ea", 0) == 0 &&
          (line.find("  (value ") != std::string::npos ||
           line.find("  (valeur ") != std::string::npos))
        marked.insert(code + " " + line.substr(2, 5));
    }
    const std::set<std::string> expected = {"0x05 ea 0 ", "0x05 ea 1 ",
                                            "0x05 ead 0", "0x08 ead 1",
                                            "0x0C ead 1", "0xB0 ead 1"};
    EXPECT_EQ(marked, expected);
  }
  const std::string english = channel_guide(Language::en);
  EXPECT_NE(english.find("\"Hz\"  (value in mHz)"), std::string::npos);
  EXPECT_NE(english.find("\"ohms/10\"  (value in steps of 10 kΩ)"),
            std::string::npos);
  const std::string french = channel_guide(Language::fr);
  EXPECT_NE(french.find("\"ohms\"  (valeur par pas de 0,1 Ω)"),
            std::string::npos);
}

// Code 48, ead 2: a name but no value.
TEST(ChannelGuide, ANameWithoutAValueAnswers777) {
  const std::string guide = channel_guide(Language::en);
  const std::string code48 =
      guide.substr(guide.find("0x30 (48)"),
                   guide.find("0x40 (64)") - guide.find("0x30 (48)"));
  EXPECT_NE(code48.find("ead 2   777"), std::string::npos) << code48;
}

}  // namespace
}  // namespace probe
