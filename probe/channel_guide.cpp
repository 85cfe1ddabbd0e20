#include "probe/channel_guide.h"

#include "channels/analog_inputs.h"
#include "meter/range_table.h"
#include "meter/range_words.h"
#include "probe/channel_guide_units.h"
#include "probe/reading_report.h"
#include "probe/texts.h"
#include "text/encoding.h"

namespace probe {

using text::utf8_from_1252;

namespace {

using channels::IntegerScale;
using channels::RealScale;

// Each formula's text, and what it does to v's unit: the power of ten it
// multiplies by, Celsius to kelvin, + 32768.
struct IntegerFormula {
  IntegerScale scale;
  const char* text;
  FormulaEffect effect;
};

struct RealFormula {
  RealScale scale;
  const char* text;
  FormulaEffect effect;
};

// clang-format off
constexpr IntegerFormula kIntegerFormulas[] = {
    {IntegerScale::no,      "777",                     {0, false, false}},
    {IntegerScale::x1,      "round(v)",                {0, false, false}},
    {IntegerScale::x10,     "round(v × 10)",           {1, false, false}},
    {IntegerScale::x100,    "round(v × 100)",          {2, false, false}},
    {IntegerScale::x1000,   "round(v × 1000)",         {3, false, false}},
    {IntegerScale::x1_o,    "round(v) + 32768",        {0, false, true}},
    {IntegerScale::x10_o,   "round(v × 10) + 32768",   {1, false, true}},
    {IntegerScale::x1000_o, "round(v × 1000) + 32768", {3, false, true}},
    {IntegerScale::kelvin,  "round(v + 273.15)",       {0, true,  false}},
};

constexpr RealFormula kRealFormulas[] = {
    {RealScale::no,           "777",                              {0,  false, false}},
    {RealScale::v,            "v",                                {0,  false, false}},
    {RealScale::v_x10,        "v × 10",                           {1,  false, false}},
    {RealScale::v_x1000,      "v × 1000",                         {3,  false, false}},
    {RealScale::v_div10,      "v / 10",                           {-1, false, false}},
    {RealScale::v_div1000,    "v / 1000",                         {-3, false, false}},
    {RealScale::kelvin,       "v + 273.15",                       {0,  true,  false}},
    {RealScale::kelvin_x10_o, "round((v + 273.15) × 10) + 32768", {1,  true,  true}},
};
// clang-format on

constexpr Message kIntroduction = {
    "What each channel answers, range code by range code. v is the value the "
    "meter\n"
    "sends, in the unit given on its range's line; rounding goes to the "
    "nearest\n"
    "integer, halves to even. A channel that is not listed answers 777 and its "
    "name\n"
    "is empty; so does every channel on a code that is not listed. Where a "
    "channel's\n"
    "name says another unit than its value has, a note in brackets gives the "
    "value's\n"
    "real unit; the name stays as hosts know it.\n",
    "Ce que répond chaque canal, code de calibre par code de calibre. v est la "
    "valeur\n"
    "qu'envoie le multimètre, dans l'unité donnée sur la ligne de son calibre "
    "; les\n"
    "arrondis vont à l'entier le plus proche, les moitiés au pair. Un canal "
    "absent\n"
    "de la liste répond 777 et son nom est vide ; de même pour tous les canaux "
    "d'un\n"
    "code absent de la liste. Là où le nom d'un canal annonce une autre unité "
    "que\n"
    "celle de sa valeur, une note entre parenthèses donne l'unité réelle ; le "
    "nom\n"
    "reste celui que connaissent les programmes de mesure.\n"};
constexpr Message kCodeLine = {"0x{1} ({2}) {3}{4}", "0x{1} ({2}) {3}{4}"};
constexpr Message kValueIn = {", v in {1}", ", v en {1}"};
constexpr Message kNoName = {"(no name)", "(sans nom)"};

constexpr Message kNote = {"  (value in {1})", "  (valeur en {1})"};
constexpr Message kNoteSteps = {"  (value in steps of {1})",
                                "  (valeur par pas de {1})"};

const IntegerFormula* find_formula(IntegerScale scale) {
  for (const IntegerFormula& entry : kIntegerFormulas) {
    if (entry.scale == scale) return &entry;
  }
  return nullptr;
}

const RealFormula* find_formula(RealScale scale) {
  for (const RealFormula& entry : kRealFormulas) {
    if (entry.scale == scale) return &entry;
  }
  return nullptr;
}

// The unit the value has, where the channel's name says another.
std::string note(const char* value_unit, const FormulaEffect* effect,
                 const std::string& name, Language language) {
  if (effect == nullptr) return "";
  const std::optional<CountedUnit> unit =
      unit_beside_name(value_unit, *effect, name);
  if (!unit) return "";
  const std::string words = unit_in_words(*unit, language);
  const bool steps = words[0] >= '0' && words[0] <= '9';  // "10 kΩ"
  return fill(text(language, steps ? kNoteSteps : kNote), {words});
}

std::string cell(const std::string& command, const char* formula_text,
                 const std::string& name, const std::string& note,
                 Language language) {
  std::string line = "  " + command;
  line.append(8 - command.size(), ' ');
  line += formula_text;
  // Pad by characters, not bytes: × is two bytes in UTF-8.
  size_t width = 0;
  for (const char* c = formula_text; *c != '\0'; ++c) {
    if ((static_cast<unsigned char>(*c) & 0xC0) != 0x80) ++width;
  }
  line.append(width < 34 ? 34 - width : 1, ' ');
  line += !name.empty() ? "\"" + name + "\"" + note
                        : std::string(text(language, kNoName));
  return line + "\n";
}

}  // namespace

const char* formula(IntegerScale scale) {
  const IntegerFormula* entry = find_formula(scale);
  return entry != nullptr ? entry->text : "?";
}

const char* formula(RealScale scale) {
  const RealFormula* entry = find_formula(scale);
  return entry != nullptr ? entry->text : "?";
}

FormulaEffect formula_effect(IntegerScale scale) {
  const IntegerFormula* entry = find_formula(scale);
  return entry != nullptr ? entry->effect : FormulaEffect{0, false, false};
}

FormulaEffect formula_effect(RealScale scale) {
  const RealFormula* entry = find_formula(scale);
  return entry != nullptr ? entry->effect : FormulaEffect{0, false, false};
}

std::string channel_guide(Language language) {
  std::string guide = text(language, kIntroduction);
  for (const meter::RangeRow& row : meter::kRangeTable) {
    const meter::RangeCode code = row.code;
    const std::string unit = row.value_unit;
    guide += "\n";
    guide +=
        fill(text(language, kCodeLine),
             {hex_bytes(std::string(1, static_cast<char>(code))),
              std::to_string(code), meter::range_in_words(code, language),
              unit.empty() ? "" : fill(text(language, kValueIn), {unit})}) +
        "\n";
    bool any = false;
    for (int channel = 0; channel < channels::kIntegerChannels; ++channel) {
      const IntegerScale scale = channels::integer_channel_scale(code, channel);
      const std::string name =
          utf8_from_1252(channels::integer_channel_name(code, channel));
      if (scale == IntegerScale::no && name.empty()) continue;
      // 777 is no value, so it has no unit to compare.
      const IntegerFormula* entry = find_formula(scale);
      const FormulaEffect* effect =
          entry != nullptr && scale != IntegerScale::no ? &entry->effect
                                                        : nullptr;
      guide += cell("ea " + std::to_string(channel), formula(scale), name,
                    note(row.value_unit, effect, name, language), language);
      any = true;
    }
    for (int channel = 0; channel < channels::kRealChannels; ++channel) {
      const RealScale scale = channels::real_channel_scale(code, channel);
      const std::string name =
          utf8_from_1252(channels::real_channel_name(code, channel));
      if (scale == RealScale::no && name.empty()) continue;
      const RealFormula* entry = find_formula(scale);
      const FormulaEffect* effect =
          entry != nullptr && scale != RealScale::no ? &entry->effect : nullptr;
      guide += cell("ead " + std::to_string(channel), formula(scale), name,
                    note(row.value_unit, effect, name, language), language);
      any = true;
    }
    if (!any) guide += "  777\n";
  }
  return guide;
}

}  // namespace probe
