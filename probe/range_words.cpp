/*
 * Puts a range code of the meter into words, English or French, and gives the units that go with
 * it. Two constant tables hold the facts: kRanges ties a code to its function, range text and
 * units, and kFunctions ties a function to its words. Lookups by code go through find_range, and
 * the callers decide what a code without a row means. The char pointers handed out point to string
 * literals, so they stay valid for the whole run.
 */
#include "probe/range_words.h"

namespace probe {

using text::Language;
namespace {

using namespace meter;

// What a range measures, apart from its size, so that several ranges share one wording. hold still
// counts as a range in is_meter_range, while none does not.
enum class Function {
  dc_voltage,
  frequency,
  diode,
  resistance,
  capacitance,
  dc_current,
  temperature,
  ac_voltage,
  ac_current,
  hold,
  none,  // a code that is no meter range
};

// A function added to the enum needs a row of this kind too; without one, function_words answers
// with an empty text.
struct FunctionWords {
  Function function;
  const char* en;
  const char* fr;
};

constexpr FunctionWords kFunctions[] = {
    {Function::dc_voltage, "DC voltage", "tension continue"},
    {Function::frequency, "Frequency", "fréquence"},
    {Function::diode, "Diode test", "test de diode"},
    {Function::resistance, "Resistance", "résistance"},
    {Function::capacitance, "Capacitance", "capacité"},
    {Function::dc_current, "DC current", "courant continu"},
    {Function::temperature, "Temperature", "température"},
    {Function::ac_voltage, "AC voltage", "tension alternative"},
    {Function::ac_current, "AC current", "courant alternatif"},
    {Function::hold, "Hold (display frozen)", "maintien (affichage figé)"},
    {Function::none, "not a range of this meter",
     "pas un calibre de ce multimètre"},
};

// The two units differ for kFrequency alone, shown in kHz but decoded in Hz. A row without a unit
// holds "" and not nullptr, since display_unit and value_unit return the member untested; only
// range may be null.
struct RangeRow {
  RangeCode code;
  Function function;
  const char* range;       // nullptr: the function has no range value
  const char* unit;        // of the displayed number
  const char* value_unit;  // of the decoded value v
};

// clang-format off
constexpr RangeRow kRanges[] = {
    // code            function                 range        unit     v in
    {kDcVolts200m,    Function::dc_voltage,    "200 mV",    "mV",    "mV"},
    {kDcVolts2,       Function::dc_voltage,    "2 V",       "V",     "V"},
    {kDcVolts20,      Function::dc_voltage,    "20 V",      "V",     "V"},
    {kDcVolts200,     Function::dc_voltage,    "200 V",     "V",     "V"},
    {kDcVolts1000,    Function::dc_voltage,    "1000 V",    "V",     "V"},
    {kFrequency,      Function::frequency,     "kHz",       "kHz",   "Hz"},
    {kDiode,          Function::diode,         nullptr,     "",      ""},
    {kOhms200,        Function::resistance,    "200 Ω",     "Ω",     "Ω"},
    {kOhmsKilo,       Function::resistance,    "kΩ",        "kΩ",    "kΩ"},
    {kOhms20k,        Function::resistance,    "20 kΩ",     "kΩ",    "kΩ"},
    {kOhms200k,       Function::resistance,    "200 kΩ",    "kΩ",    "kΩ"},
    {kOhms2M,         Function::resistance,    "2 MΩ",      "MΩ",    "MΩ"},
    {kOhms20M,        Function::resistance,    "20 MΩ",     "MΩ",    "MΩ"},
    {kFarads20u,      Function::capacitance,   "20 µF",     "µF",    "µF"},
    {kFarads2u,       Function::capacitance,   "2 µF",      "µF",    "µF"},
    {kFarads200n,     Function::capacitance,   "200 nF",    "nF",    "nF"},
    {kFarads2000p,    Function::capacitance,   "2000 pF",   "pF",    "pF"},
    {kDcAmps20,       Function::dc_current,    "20 A",      "A",     "A"},
    {kDcAmps200m,     Function::dc_current,    "200 mA",    "mA",    "mA"},
    {kDcAmps20m,      Function::dc_current,    "20 mA",     "mA",    "mA"},
    {kDcAmps2m,       Function::dc_current,    "2 mA",      "mA",    "mA"},
    {kDcAmps200u,     Function::dc_current,    "200 µA",    "µA",    "µA"},
    {kFahrenheit200,  Function::temperature,   "200 °F",    "°F",    "°F"},
    {kFahrenheit2000, Function::temperature,   "2000 °F",   "°F",    "°F"},
    {kCelsius200,     Function::temperature,   "200 °C",    "°C",    "°C"},
    {kTemperature67,  Function::none,          nullptr,     "",      ""},
    {kCelsius2000,    Function::temperature,   "2000 °C",   "°C",    "°C"},
    {kAcVolts200m,    Function::ac_voltage,    "200 mV",    "mV",    "mV"},
    {kAcVolts2,       Function::ac_voltage,    "2 V",       "V",     "V"},
    {kAcVolts20,      Function::ac_voltage,    "20 V",      "V",     "V"},
    {kAcVolts200,     Function::ac_voltage,    "200 V",     "V",     "V"},
    {kAcVolts750,     Function::ac_voltage,    "750 V",     "V",     "V"},
    {kAcAmps20,       Function::ac_current,    "20 A",      "A",     "A"},
    {kAcAmps200m,     Function::ac_current,    "200 mA",    "mA",    "mA"},
    {kAcAmps20m,      Function::ac_current,    "20 mA",     "mA",    "mA"},
    {kAcAmps2m,       Function::ac_current,    "2 mA",      "mA",    "mA"},
    {kAcAmps200u,     Function::ac_current,    "200 µA",    "µA",    "µA"},
    {kHold,           Function::hold,          nullptr,     "",      ""},
};
// clang-format on

const RangeRow* find_range(RangeCode code) {
  // The first match wins, so a code listed twice would hide its second row.
  for (const RangeRow& row : kRanges) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

// Any language other than French gets the English words.
const char* function_words(Function function, Language language) {
  for (const FunctionWords& words : kFunctions) {
    if (words.function == function) {
      return language == Language::fr ? words.fr : words.en;
    }
  }
  // Empty and not null, because range_in_words builds a std::string from the result, and doing so
  // from a null pointer is undefined.
  return "";
}

}  // namespace

// Having a row is not enough: kTemperature67 is listed but has Function::none, so the answer is
// false, as for an unlisted code. kHold gives true.
bool is_meter_range(RangeCode code) {
  const RangeRow* row = find_range(code);
  return row != nullptr && row->function != Function::none;
}

// kDcVolts2 gives "DC voltage, 2 V range" or "tension continue, calibre 2 V", and kDiode, with no
// range text, just "Diode test". An unlisted code and a listed one with Function::none get
// different sentences.
std::string range_in_words(RangeCode code, Language language) {
  const RangeRow* row = find_range(code);
  if (row == nullptr) {
    return language == Language::fr ? "code inconnu de ce multimètre"
                                    : "a code this meter does not send";
  }
  std::string words = function_words(row->function, language);
  // Guards the append below, which must not be given a null pointer.
  if (row->range != nullptr) {
    // French names the range before its value and English after it, hence the two separate
    // language tests.
    words += language == Language::fr ? ", calibre " : ", ";
    words += row->range;
    if (language == Language::en) words += " range";
  }
  return words;
}

// The unit for the number as the meter displays it. "" means either an unlisted code or a row
// without a unit; is_meter_range helps tell them apart.
const char* display_unit(RangeCode code) {
  const RangeRow* row = find_range(code);
  return row != nullptr ? row->unit : "";
}

// The unit for the decoded value. For kFrequency this is "Hz" where display_unit says "kHz", so
// swapping the two would misstate a frequency by a factor of 1000.
const char* value_unit(RangeCode code) {
  const RangeRow* row = find_range(code);
  return row != nullptr ? row->value_unit : "";
}

// Follows the order of the table and includes kHold and kTemperature67, so a code from this list
// does not necessarily satisfy is_meter_range.
std::vector<RangeCode> described_codes() {
  std::vector<RangeCode> codes;
  for (const RangeRow& row : kRanges) codes.push_back(row.code);
  return codes;
}

}  // namespace probe
