/*
 * Writes the channel guide as one UTF-8 string, working from the driver's range table and channel
 * tables rather than from a meter. For each range code it writes a heading, then a line for each
 * ea channel and after those each ead channel that has a value or a name. A channel's scale
 * becomes a formula in text, its name is converted to UTF-8, and a small table here supplies a
 * note where name and value differ in unit. Nothing is kept between calls.
 */
#include "probe/channel_guide.h"

#include <cstdlib>

#include "channels/analog_inputs.h"
#include "meter/range_table.h"
#include "meter/range_words.h"
#include "meter/reply_meaning.h"
#include "text/encoding.h"
#include "text/language.h"
#include "text/message.h"
#include "text/wrap.h"

namespace probe {

using text::fill;
using text::Language;
using text::Message;
using text::number_in_prose;
using text::text;
using text::utf8_from_1252;

namespace {

using channels::Formula;
using channels::IntegerScale;
using channels::RealScale;

// The cells whose name says another unit than their value has, and the
// value's unit: the names follow the tables' arithmetic on another range
// (mHz under "Hz", tenths of an ohm under "ohms"). The unit tests check
// this table against every name and formula of the driver's tables.
struct UnitNote {
  meter::RangeCode code;
  const char* command;
  int channel;
  // UTF-8, with a decimal point whatever the language; a leading digit marks a step size rather
  // than a plain unit.
  const char* unit;
};

// A cell missing from this table gets no note, so a change to a channel's name or scale may need a
// change here too.
constexpr UnitNote kUnitNotes[] = {
    {meter::kFrequency, "ea", 0, "mHz"},
    {meter::kFrequency, "ea", 1, "Hz"},
    {meter::kFrequency, "ead", 0, "mHz"},
    {meter::kOhms200, "ead", 1, "0.1 Ω"},
    {meter::kOhms200k, "ead", 1, "10 kΩ"},
    {meter::kAcAmps200u, "ead", 1, "0.1 µA"},
};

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
// {4} follows {3} without a space because kValueIn brings its own comma; a range without a unit
// leaves {4} empty.
constexpr Message kCodeLine = {"0x{1} ({2}) {3}{4}", "0x{1} ({2}) {3}{4}"};
constexpr Message kValueIn = {", v in {1}", ", v en {1}"};
constexpr Message kNoName = {"(no name)", "(sans nom)"};

// The two leading spaces set the note off from the name's closing quote, since cell() joins them
// directly.
constexpr Message kNote = {"  (value in {1})", "  (valeur en {1})"};
constexpr Message kNoteSteps = {"  (value in steps of {1})",
                                "  (valeur par pas de {1})"};

// The note after a name that says another unit than its value has.
std::string note(meter::RangeCode code, const std::string& command, int channel,
                 Language language) {
  // The unit chooses the wording: "mHz" gives "(value in mHz)", "0.1 Ω" gives "(value in steps of
  // 0.1 Ω)".
  const char* unit = unit_beside_name(code, command, channel);
  if (unit == nullptr) return "";
  const bool steps = unit[0] >= '0' && unit[0] <= '9';  // "10 kΩ"
  return fill(text(language, steps ? kNoteSteps : kNote),
              {number_in_prose(unit, language)});
}

// The formula as the language writes its numbers: 273,15 in French.
std::string cell(const std::string& command, const std::string& formula,
                 const std::string& name, const std::string& note,
                 Language language) {
  std::string line = "  " + command;
  // The command may be at most 8 bytes long: the subtraction is unsigned and would wrap around
  // beyond that.
  line.append(8 - command.size(), ' ');
  const std::string shown = number_in_prose(formula, language);
  line += shown;
  // Pad by characters, not bytes: × is two bytes in UTF-8.
  const size_t width = text::columns(shown);
  // "round(v × 10) + 32768" is 21 characters wide, so 13 spaces follow; a formula of 34 or more
  // still gets one space before the name.
  line.append(width < 34 ? 34 - width : 1, ' ');
  // The note is dropped along with an empty name, as it only corrects what a name says.
  line += !name.empty() ? "\"" + name + "\"" + note
                        : std::string(text(language, kNoName));
  return line + "\n";
}

}  // namespace

// Builds the text from the inside out, in the order the steps apply: kelvin, power of ten,
// rounding, offset. With all of them and a power of 1 it gives "round((v + 273.15) × 10) + 32768".
std::string formula_text(const Formula& formula) {
  if (!formula.has_value) return "777";
  std::string text = formula.kelvin ? "v + 273.15" : "v";
  if (formula.power != 0) {
    // Without the brackets the factor would seem to apply to 273.15 alone.
    if (formula.kelvin) text = "(" + text + ")";
    text += formula.power > 0 ? " × 1" : " / 1";
    // The power is the number of zeros after the 1: -3 gives " / 1000".
    text.append(static_cast<size_t>(std::abs(formula.power)), '0');
  }
  if (formula.rounds) text = "round(" + text + ")";
  if (formula.offset) text += " + 32768";
  return text;
}

const char* unit_beside_name(meter::RangeCode code, std::string_view command,
                             int channel) {
  for (const UnitNote& note : kUnitNotes) {
    // The command is compared by its characters, not by its address, because one side is a
    // string_view.
    if (note.code == code && note.command == command && note.channel == channel)
      return note.unit;
  }
  return nullptr;
}

std::string channel_guide(Language language) {
  std::string guide = text(language, kIntroduction);
  for (const meter::RangeRow& row : meter::kRangeTable) {
    const meter::RangeCode code = row.code;
    const std::string unit = row.value_unit;
    guide += "\n";
    guide +=
        fill(text(language, kCodeLine),
             {meter::hex_bytes(std::string(1, static_cast<char>(code))),
              std::to_string(code), meter::range_in_words(code, language),
              unit.empty() ? "" : fill(text(language, kValueIn), {unit})}) +
        "\n";
    bool any = false;
    for (int channel = 0; channel < channels::kIntegerChannels; ++channel) {
      const IntegerScale scale = channels::integer_channel_scale(code, channel);
      // The tables' names are in Windows-1252, while the rest of the guide is UTF-8.
      const std::string name =
          utf8_from_1252(channels::integer_channel_name(code, channel));
      // Either one is enough to list the channel: a value without a name shows as "(no name)".
      if (scale == IntegerScale::no && name.empty()) continue;
      guide += cell("ea " + std::to_string(channel),
                    formula_text(channels::formula(scale)), name,
                    note(code, "ea", channel, language), language);
      any = true;
    }
    for (int channel = 0; channel < channels::kRealChannels; ++channel) {
      const RealScale scale = channels::real_channel_scale(code, channel);
      const std::string name =
          utf8_from_1252(channels::real_channel_name(code, channel));
      if (scale == RealScale::no && name.empty()) continue;
      guide += cell("ead " + std::to_string(channel),
                    formula_text(channels::formula(scale)), name,
                    note(code, "ead", channel, language), language);
      any = true;
    }
    // A code with no channel listed still gets one line, so its heading never stands alone.
    if (!any) guide += "  777\n";
  }
  return guide;
}

}  // namespace probe
