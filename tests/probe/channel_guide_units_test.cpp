// The check of each channel's name against the unit its value has.
#include "probe/channel_guide_units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "channels/analog_scaling.h"
#include "probe/channel_guide.h"

namespace probe {
namespace {

using text::Language;

// Writes a unit as one string, so that a failed comparison prints both sides in full. The base
// carries no prefix and the power is written even when it is 0: 10^-4 V with the offset gives "V
// 10^-4 +32768", plain volts give "V 10^0", and an empty optional gives "none".
std::string shown(const std::optional<CountedUnit>& unit) {
  if (!unit) return "none";
  return unit->base + " 10^" + std::to_string(unit->power) +
         (unit->offset ? " +32768" : "");
}

// A factor in the name acts inversely on the size of one count. "mV*10" multiplies the number by
// ten, so one count is a tenth of a millivolt: -3 - 1 = -4. "ohms/10" divides it, so one count is
// ten ohms: 0 + 1 = 1.
TEST(ChannelUnits, NamesAsTheUnitTheyClaim) {
  struct Case {
    const char* name;
    const char* unit;
  };
  // Spaces, a trailing "=" and "alt" must not change the result. An added number other than 32768,
  // or a factor other than 10, must give no unit at all rather than the unit with the rest
  // ignored.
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

// The power is subtracted from the prefix's power, because multiplying v makes each count smaller.
// "Hz" times 10^3 counts 10^-3 Hz; "kΩ" times 10^-1 counts 3 - (-1) = 4, so 10^4 Ω.
TEST(ChannelUnits, FormulasChangeTheUnitOfV) {
  struct Case {
    const char* value_unit;
    // The braces in the rows fill this in the order power, kelvin, offset; the last two are both
    // bool, so swapping them would still compile.
    FormulaEffect effect;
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
    EXPECT_EQ(shown(unit_of_value(c.value_unit, c.effect)), c.unit)
        << c.value_unit;
  }
}

// Two units must be read, one from the name and one from the value, before a difference counts;
// "diode" therefore stays unmarked even with a power of 3. A missing offset is a difference too:
// "V +32768 =" over a formula that adds nothing is marked "V 10^0".
TEST(ChannelUnits, OnlyANameThatSaysAnotherUnitIsMarked) {
  struct Case {
    const char* value_unit;
    FormulaEffect effect;
    const char* name;
    // The unit the value really has, not the one the name claims.
    const char* mark;
  };
  // The two "ohms/10" rows show both outcomes: with power 2 the value counts 3 - 2 = 1, as the
  // name says, and with power -1 it counts 10^4 Ω, which is marked.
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
    EXPECT_EQ(shown(unit_beside_name(c.value_unit, c.effect, c.name)), c.mark)
        << c.value_unit << " " << c.name;
  }
}

// What the prefix leaves over is written as a decimal in front of it. For 10^4 Ω, kilo is one step
// away and mega two, so the rest is 10 and the text "10 kΩ". The language changes the decimal mark
// of that number, not the unit.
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

// Each formula's effect, as the channels compute it: v = 1 (or 0 °C for a
// kelvin formula) gives 10^power, plus 273.15 and 32768 where it says so.
TEST(ChannelUnits, EachFormulaEffectIsWhatTheChannelsCompute) {
  using channels::IntegerScale;
  using channels::RealScale;
  // The offset is added after the power of ten, so it is not scaled: power 3 with the offset gives
  // 1000 + 32768 = 33768.
  const auto expected = [](FormulaEffect effect) {
    return (effect.kelvin ? 273.15 * std::pow(10.0, effect.power)
                          : std::pow(10.0, effect.power)) +
           (effect.offset ? 32768.0 : 0.0);
  };
  // The scales are listed by hand, so a new one is not checked until it is added here. The scale
  // "no" is absent because it answers a fixed 777 whatever v is.
  for (IntegerScale scale :
       {IntegerScale::x1, IntegerScale::x10, IntegerScale::x100,
        IntegerScale::x1000, IntegerScale::x1_o, IntegerScale::x10_o,
        IntegerScale::x1000_o, IntegerScale::kelvin}) {
    const FormulaEffect effect = formula_effect(scale);
    // The integer channels round, so the expected value is rounded as well: 273.15 becomes 273 for
    // the kelvin scale.
    EXPECT_EQ(channels::apply_integer_scale(scale, effect.kelvin ? 0.0 : 1.0),
              std::lround(expected(effect)))
        << formula(scale);
  }
  for (RealScale scale :
       {RealScale::v, RealScale::v_x10, RealScale::v_x1000, RealScale::v_div10,
        RealScale::v_div1000, RealScale::kelvin, RealScale::kelvin_x10_o}) {
    const FormulaEffect effect = formula_effect(scale);
    // The other tolerance is relative to the value, so that a small result such as 0.001 is held
    // as tightly as a large one.
    const double value =
        channels::apply_real_scale(scale, effect.kelvin ? 0.0 : 1.0);
    // The last one rounds its tenths of a kelvin.
    const double tolerance =
        scale == RealScale::kelvin_x10_o ? 0.5 : 1e-9 * std::fabs(value);
    EXPECT_NEAR(value, expected(effect), tolerance) << formula(scale);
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
      // A code's heading starts at the margin and its channel lines are indented below it, so the
      // last code seen belongs to each channel line that follows.
      if (line.rfind("0x", 0) == 0) code = line.substr(0, 4);
      // This prefix matches the "ea" and the "ead" lines alike.
      if (line.rfind("  ea", 0) == 0 &&
          (line.find("  (value ") != std::string::npos ||
           line.find("  (valeur ") != std::string::npos))
        marked.insert(code + " " + line.substr(2, 5));
    }
    // Five characters are taken from each channel line, which fills "ead 0" exactly but leaves a
    // space after "ea 0"; the trailing spaces here are needed for the match.
    const std::set<std::string> expected = {"0x05 ea 0 ", "0x05 ea 1 ",
                                            "0x05 ead 0", "0x08 ead 1",
                                            "0x0C ead 1", "0xB0 ead 1"};
    EXPECT_EQ(marked, expected);
  }
  const std::string english = channel_guide(Language::en);
  // A unit that a prefix expresses exactly is named directly; one with a number left over is given
  // as steps of that size.
  EXPECT_NE(english.find("\"Hz\"  (value in mHz)"), std::string::npos);
  EXPECT_NE(english.find("\"ohms/10\"  (value in steps of 10 kΩ)"),
            std::string::npos);
  const std::string french = channel_guide(Language::fr);
  EXPECT_NE(french.find("\"ohms\"  (valeur par pas de 0,1 Ω)"),
            std::string::npos);
}

}  // namespace
}  // namespace probe
