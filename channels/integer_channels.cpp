// The integer analog input channels 0 to 4: ea and nea.
#include "channels/analog_inputs.h"
#include "channels/analog_scaling.h"
#include "channels/channel_table.h"
#include "meter/meter.h"

namespace channels {
namespace {

using namespace meter;

using ValueRow = ChannelRow<IntegerScale, kIntegerChannels>;
using LabelRow = ChannelRow<const char*, kIntegerChannels>;

// Cells: x1 = round(v), x10 = round(v x 10), ..., _o adds 32768 to the
// rounded value, kelvin = round(v + 273.15), no = no_reading (777).
constexpr auto no = IntegerScale::no;
// Halves go to the even neighbour: 0.5 gives 0 and 1.5 gives 2.
constexpr auto x1 = IntegerScale::x1;
// Keeps one decimal of the reading in an integer: 199.9 mV on kDcVolts200m gives 1999.
constexpr auto x10 = IntegerScale::x10;
// Used where v is in kilohms and the channel counts tens of ohms: 199.9 on kOhms200k gives 19990.
constexpr auto x100 = IntegerScale::x100;
// Moves v to the next smaller unit, such as volts to millivolts: 1.999 on kDcVolts2 gives 1999.
constexpr auto x1000 = IntegerScale::x1000;
// The offset keeps signed readings at or above zero for any rounded value from -32768 up: -5
// becomes 32763.
constexpr auto x1_o = IntegerScale::x1_o;
// Scaling comes first and the offset is not scaled: -199.9 becomes -1999, then 30769.
constexpr auto x10_o = IntegerScale::x10_o;
// On kDcVolts20, -19.99 becomes -19990, then 12778.
constexpr auto x1000_o = IntegerScale::x1000_o;
// The sum is rounded to whole kelvins: 25.0 gives 298.15, then 298.
constexpr auto kelvin = IntegerScale::kelvin;

// A code without a row has no value and no name on any channel.
// clang-format off
constexpr ValueRow kValues[] = {
    // code            ch 0    ch 1      ch 2     ch 3      ch 4
    {kDcVolts200m,    {x10,    x10_o,    no,      no,       no}},
    {kDcVolts2,       {x1000,  x1000_o,  no,      no,       no}},
    {kDcVolts20,      {x1000,  x1000_o,  no,      no,       no}},
    {kDcVolts200,     {x1,     x1_o,     x10,     x10_o,    no}},
    {kDcVolts1000,    {x1,     x1_o,     no,      no,       no}},
    {kFrequency,      {x1000,  x1,       no,      no,       no}},
    {kDiode,          {x1000,  no,       no,      no,       no}},
    {kOhms200,        {x1,     x10,      no,      no,       no}},
    {kOhmsKilo,       {x1000,  no,       no,      no,       no}},
    {kOhms20k,        {x1000,  no,       no,      no,       no}},
    {kOhms200k,       {x1000,  x100,     x1,      no,       no}},
    {kOhms2M,         {x1000,  no,       no,      no,       no}},
    {kOhms20M,        {x1000,  no,       no,      no,       no}},
    {kFarads20u,      {x1000,  no,       no,      no,       no}},
    {kFarads2u,       {x1000,  no,       no,      no,       no}},
    {kFarads200n,     {x1,     x10,      x1000,   no,       no}},
    {kFarads2000p,    {x1,     x1,       no,      no,       no}},
    {kDcAmps20,       {x1,     x1_o,     x1000,   x1000_o,  x10}},
    {kDcAmps200m,     {x1,     x1_o,     x10,     x10_o,    no}},
    {kDcAmps20m,      {x1,     x1_o,     x1000,   x1000_o,  no}},
    {kDcAmps2m,       {x1000,  x1000_o,  no,      no,       no}},
    {kDcAmps200u,     {x10,    x10_o,    x1,      x1_o,     no}},
    {kFahrenheit200,  {x1,     x1_o,     x10,     x10_o,    no}},
    {kFahrenheit2000, {x1,     x1_o,     no,      no,       no}},
    {kCelsius200,     {x1,     x1_o,     x10,     x10_o,    kelvin}},
    {kCelsius2000,    {x1,     x1_o,     kelvin,  no,       no}},
    {kAcVolts200m,    {x1,     x10,      x1000,   no,       no}},
    {kAcVolts2,       {x1000,  no,       no,      no,       no}},
    {kAcVolts20,      {x1000,  no,       no,      no,       no}},
    {kAcVolts200,     {x1,     x10,      x1000,   no,       no}},
    {kAcVolts750,     {x1,     x10,      no,      no,       no}},
    {kAcAmps20,       {x1,     x1000,    no,      no,       no}},
    {kAcAmps200m,     {x1,     x10,      no,      no,       no}},
    {kAcAmps20m,      {x1,     x1000,    no,      no,       no}},
    {kAcAmps2m,       {x1000,  no,       no,      no,       no}},
    {kAcAmps200u,     {x1,     x10,      no,      no,       no}},
    {kHold,           {no,     no,       no,      no,       no}},
};

// Each label describes the cell of kValues with the same code and channel, so change both tables
// together; the compile-time check below covers only the values. Rows are found by code, not by
// position. Give every row five labels, since one left out would be a null pointer instead of "".
// The \xB5 and \xB0 bytes are the Latin-1 micro and degree signs, kept in literals of their own
// because a following A, C or F would be read as part of the escape.
constexpr LabelRow kLabels[] = {
    // code            ch 0              ch 1                     ch 2             ch 3                   ch 4
    {kDcVolts200m,    {"mV*10 =",        "mV*10 +32768 =",        "",              "",                    ""}},
    {kDcVolts2,       {"mV =",           "mV +32768 =",           "",              "",                    ""}},
    {kDcVolts20,      {"mV =",           "mV +32768 =",           "",              "",                    ""}},
    {kDcVolts200,     {"V =",            "V +32768 =",            "10*V =",        "10*V +32768 =",       ""}},
    {kDcVolts1000,    {"V =",            "V + 32768 =",           "",              "",                    ""}},
    {kFrequency,      {"Hz",             "kHz",                   "",              "",                    ""}},
    {kDiode,          {"diode",          "",                      "",              "",                    ""}},
    {kOhms200,        {"ohms",           "10*ohms",               "",              "",                    ""}},
    {kOhmsKilo,       {"ohms",           "",                      "",              "",                    ""}},
    {kOhms20k,        {"ohms",           "",                      "",              "",                    ""}},
    {kOhms200k,       {"ohms",           "ohms/10",               "kOhms",         "",                    ""}},
    {kOhms2M,         {"kOhms",          "",                      "",              "",                    ""}},
    {kOhms20M,        {"kOhms",          "",                      "",              "",                    ""}},
    {kFarads20u,      {"nF",             "",                      "",              "",                    ""}},
    {kFarads2u,       {"nF",             "",                      "",              "",                    ""}},
    {kFarads200n,     {"nF",             "nF*10",                 "pF",            "",                    ""}},
    {kFarads2000p,    {"pF",             "",                      "",              "",                    ""}},
    {kDcAmps20,       {"A =",            "A +32768 =",            "mA =",          "mA +32768 =",         "A*10 ="}},
    {kDcAmps200m,     {"mA =",           "mA +32768 =",           "mA*10 =",       "mA*10 +32768 =",      ""}},
    {kDcAmps20m,      {"mA =",           "mA +32768 =",           "\xB5" "A =",    "\xB5" "A +32768",     ""}},
    {kDcAmps2m,       {"\xB5" "A =",     "\xB5" "A +32768 =",     "",              "",                    ""}},
    {kDcAmps200u,     {"\xB5" "A*10 =",  "\xB5" "A*10 +32768 =",  "\xB5" "A =",    "\xB5" "A +32768 =",   ""}},
    {kFahrenheit200,  {"\xB0" "F",       "\xB0" "F +32768",       "\xB0" "F*10",   "\xB0" "F*10 +32768",  ""}},
    {kFahrenheit2000, {"\xB0" "F",       "\xB0" "F +32768",       "",              "",                    ""}},
    {kCelsius200,     {"\xB0" "C",       "\xB0" "C +32768",       "\xB0" "C*10",   "\xB0" "C*10+32768",   "Kelvin"}},
    {kCelsius2000,    {"\xB0" "C",       "\xB0" "C +32768",       "Kelvin",        "",                    ""}},
    {kAcVolts200m,    {"mV alt",         "mV*10 alt",             "\xB5" "V alt",  "",                    ""}},
    {kAcVolts2,       {"mV alt",         "",                      "",              "",                    ""}},
    {kAcVolts20,      {"mV alt",         "",                      "",              "",                    ""}},
    {kAcVolts200,     {"V alt",          "V*10 alt",              "mV alt",        "",                    ""}},
    {kAcVolts750,     {"V alt",          "V*10 alt",              "",              "",                    ""}},
    {kAcAmps20,       {"A alt",          "mA alt",                "",              "",                    ""}},
    {kAcAmps200m,     {"mA alt",         "mA*10 alt",             "",              "",                    ""}},
    {kAcAmps20m,      {"mA alt",         "\xB5" "A alt",          "",              "",                    ""}},
    {kAcAmps2m,       {"\xB5" "A alt",   "",                      "",              "",                    ""}},
    {kAcAmps200u,     {"\xB5" "A alt",   "\xB5" "A*10 alt",       "",              "",                    ""}},
    {kHold,           {"",               "",                      "",              "",                    ""}},
};
// clang-format on

static_assert(every_cell_has_a_formula(kValues, kIntegerScales));

}  // namespace

// An unknown code, an unserved channel and an empty cell all give the same IntegerScale::no, so
// the caller needs no separate test for each.
IntegerScale integer_channel_scale(RangeCode code, int32_t channel) {
  return find_cell(kValues, code, channel, IntegerScale::no);
}

// Works on the code and value it is given and leaves the meter alone. For kDcVolts200, channel 3
// and v = -12.5, the cell is x10_o: -125, then 32643. For kCelsius200, channel 4 and 25.0 it is
// kelvin: 298.
int32_t integer_channel_value(RangeCode code, int32_t channel, double v) {
  return apply_integer_scale(integer_channel_scale(code, channel), v);
}

// The result points to a string literal: it stays valid for the whole run, and the caller must
// neither free nor modify it.
const char* integer_channel_name(RangeCode code, int32_t channel) {
  return find_cell(kLabels, code, channel, "");
}

// The answer 777 stands for an unserved channel, a reply too short to decode or an empty cell. It
// is also the ordinary result of 0.777 V on channel 0 of kDcVolts2.
int32_t ea(int32_t channel) {
  // Tested before the reading, so a negative channel or one above 4 costs no exchange with the
  // meter.
  if (!is_channel(channel, kIntegerChannels)) return no_reading;
  // Each call takes its own reading, so values fetched from two channels in turn come from two
  // exchanges and may differ in range as well as in value.
  const auto reading = take_reading();
  if (!reading) return no_reading;
  // The range comes from this same reply, so scale and value belong together even if the range has
  // changed since the last call. A served channel can still have no cell in that range: channel 4
  // on kDcVolts2 gives 777 after a full exchange.
  return integer_channel_value(reading->range_code, channel, reading->value);
}

// Follows the last decoded range code, so call it after ea to get the name that fits the value,
// with no other reading in between. After a reply too short to decode, it can still name the range
// of an earlier reading.
const char* nea(int32_t channel) {
  return integer_channel_name(last_range_code(), channel);
}

}  // namespace channels
