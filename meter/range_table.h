// The meter's range table: for each range code it sends, the function,
// the range and the unit of the number on the display. Language-neutral;
// the words for it are in range_words.h.
#ifndef METER_RANGE_TABLE_H_
#define METER_RANGE_TABLE_H_

#include "meter/range_codes.h"

namespace meter {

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

struct RangeRow {
  RangeCode code;
  Function function;
  const char* range;       // nullptr: the function has no range value
  const char* unit;        // of the displayed number
  const char* value_unit;  // of the decoded value v
};

// In the order of the meter's own table. Code 67 is no range of the meter;
// it is here because a channel serves it.
// clang-format off
inline constexpr RangeRow kRangeTable[] = {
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

/// The row of a code; nullptr for a code this meter does not send.
const RangeRow* find_range(RangeCode code);

/// Whether the meter has this range (code 67, which a channel serves, is
/// not one of them).
bool is_meter_range(RangeCode code);

/// The unit of the number on the display, in UTF-8 ("V", "kΩ", "°C");
/// "" where the meter names none or the code is unknown.
const char* display_unit(RangeCode code);

/// The unit of the decoded value v the channels scale: as the display's,
/// except Hz for the frequency range.
const char* value_unit(RangeCode code);

}  // namespace meter

#endif  // METER_RANGE_TABLE_H_
