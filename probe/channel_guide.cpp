#include "probe/channel_guide.h"

#include "channels/analog_inputs.h"
#include "meter/range_table.h"
#include "meter/range_words.h"
#include "probe/reading_report.h"
#include "text/encoding.h"
#include "text/message.h"

namespace probe {

using text::fill;
using text::Language;
using text::Message;
using text::text;
using text::utf8_from_1252;

namespace {

using channels::IntegerScale;
using channels::RealScale;

struct IntegerFormula {
  IntegerScale scale;
  const char* text;
};

struct RealFormula {
  RealScale scale;
  const char* text;
};

constexpr IntegerFormula kIntegerFormulas[] = {
    {IntegerScale::no, "777"},
    {IntegerScale::x1, "round(v)"},
    {IntegerScale::x10, "round(v × 10)"},
    {IntegerScale::x100, "round(v × 100)"},
    {IntegerScale::x1000, "round(v × 1000)"},
    {IntegerScale::x1_o, "round(v) + 32768"},
    {IntegerScale::x10_o, "round(v × 10) + 32768"},
    {IntegerScale::x1000_o, "round(v × 1000) + 32768"},
    {IntegerScale::kelvin, "round(v + 273.15)"},
};

constexpr RealFormula kRealFormulas[] = {
    {RealScale::no, "777"},
    {RealScale::v, "v"},
    {RealScale::v_x10, "v × 10"},
    {RealScale::v_x1000, "v × 1000"},
    {RealScale::v_div10, "v / 10"},
    {RealScale::v_div1000, "v / 1000"},
    {RealScale::kelvin, "v + 273.15"},
    {RealScale::kelvin_x10_o, "round((v + 273.15) × 10) + 32768"},
};

constexpr Message kIntroduction = {
    "What each channel answers, range code by range code. v is the value "
    "the meter\n"
    "sends, in the unit named after the range; rounding goes to the nearest "
    "integer,\n"
    "halves to even. A channel that is not listed answers 777 and its name "
    "is\n"
    "empty; so does every channel on a code that is not listed.\n",
    "Ce que répond chaque canal, code de calibre par code de calibre. v est "
    "la valeur\n"
    "que le multimètre envoie, dans l'unité nommée après le calibre ; les "
    "arrondis\n"
    "vont à l'entier le plus proche, les moitiés au pair. Un canal absent "
    "de la liste\n"
    "répond 777 et son nom est vide ; de même pour tous les canaux avec un "
    "code\n"
    "absent de la liste.\n"};
constexpr Message kCodeLine = {"0x{1} ({2}) {3}{4}", "0x{1} ({2}) {3}{4}"};
constexpr Message kValueIn = {", v in {1}", ", v en {1}"};
constexpr Message kNoName = {"(no name)", "(sans nom)"};

std::string cell(const std::string& command, const char* formula_text,
                 const char* name, Language language) {
  std::string line = "  " + command;
  line.append(8 - command.size(), ' ');
  line += formula_text;
  // Pad by characters, not bytes: × is two bytes in UTF-8.
  size_t width = 0;
  for (const char* c = formula_text; *c != '\0'; ++c) {
    if ((static_cast<unsigned char>(*c) & 0xC0) != 0x80) ++width;
  }
  line.append(width < 34 ? 34 - width : 1, ' ');
  line += name[0] != '\0' ? "\"" + utf8_from_1252(name) + "\""
                          : std::string(text(language, kNoName));
  return line + "\n";
}

}  // namespace

const char* formula(IntegerScale scale) {
  for (const IntegerFormula& entry : kIntegerFormulas) {
    if (entry.scale == scale) return entry.text;
  }
  return "?";
}

const char* formula(RealScale scale) {
  for (const RealFormula& entry : kRealFormulas) {
    if (entry.scale == scale) return entry.text;
  }
  return "?";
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
      const char* name = channels::integer_channel_name(code, channel);
      if (scale == IntegerScale::no && name[0] == '\0') continue;
      guide +=
          cell("ea " + std::to_string(channel), formula(scale), name, language);
      any = true;
    }
    for (int channel = 0; channel < channels::kRealChannels; ++channel) {
      const RealScale scale = channels::real_channel_scale(code, channel);
      const char* name = channels::real_channel_name(code, channel);
      if (scale == RealScale::no && name[0] == '\0') continue;
      guide += cell("ead " + std::to_string(channel), formula(scale), name,
                    language);
      any = true;
    }
    if (!any) guide += "  777\n";
  }
  return guide;
}

}  // namespace probe
