// The real analog input channels 0 to 3: ead and nead.
#include "channels/analog_inputs.h"
#include "channels/analog_scaling.h"
#include "channels/channel_table.h"
#include "meter/meter.h"

namespace channels {
namespace {

using namespace meter;

using ValueRow = ChannelRow<RealScale, kRealChannels>;
using LabelRow = ChannelRow<const char*, kRealChannels>;

// Cells: v unchanged, v_x10 = v x 10, v_div10 = v / 10, ...,
// kelvin = v + 273.15, kelvin_x10_o = round((v + 273.15) x 10) + 32768,
// no = no_reading (777.0).
constexpr auto no = RealScale::no;
// Passes the reading through. Channel 0 uses it on ranges whose label is the range's own unit, as
// kDcVolts200 does with "V ".
constexpr auto v = RealScale::v;
// Moves one decimal into the whole part: 12.3 on kDcVolts200 gives 123 on channel 1, which kLabels
// names "10*V ".
constexpr auto v_x10 = RealScale::v_x10;
// Steps down to a unit a thousand times smaller: 1.5 on kDcVolts2 gives 1500 on channel 0,
// labelled "mV =".
constexpr auto v_x1000 = RealScale::v_x1000;
constexpr auto v_div10 = RealScale::v_div10;
constexpr auto v_div1000 = RealScale::v_div1000;
// Belongs to the Celsius rows only, on channel 2 for kCelsius200 and channel 1 for kCelsius2000. A
// reading of 100 gives 373.15.
constexpr auto kelvin = RealScale::kelvin;
// Used by kCelsius200 alone, the one row that fills channel 3. A reading of 26.85 is 300 kelvin,
// times 10 is 3000, plus the offset is 35768; a reader subtracts 32768 and divides by 10 to get
// kelvin back.
constexpr auto kelvin_x10_o = RealScale::kelvin_x10_o;

// A code without a row has no value and no name on any channel. Code 67
// is no meter range, but channel 0 serves it as it serves the temperatures.
// clang-format off
constexpr ValueRow kValues[] = {
    // code            ch 0      ch 1        ch 2      ch 3
    {kDcVolts200m,    {v_x10,    no,         no,       no}},
    {kDcVolts2,       {v_x1000,  no,         no,       no}},
    {kDcVolts20,      {v_x1000,  no,         no,       no}},
    {kDcVolts200,     {v,        v_x10,      no,       no}},
    {kDcVolts1000,    {v,        no,         no,       no}},
    {kFrequency,      {v_x1000,  v_div1000,  no,       no}},
    {kDiode,          {v,        no,         no,       no}},
    {kOhms200,        {v,        v_x10,      no,       no}},
    {kOhmsKilo,       {v_x1000,  no,         no,       no}},
    {kOhms20k,        {v_x1000,  no,         no,       no}},
    {kOhms200k,       {v_x1000,  v_div10,    v,        no}},
    {kOhms2M,         {v_x1000,  no,         no,       no}},
    {kOhms20M,        {v_x1000,  no,         no,       no}},
    {kFarads20u,      {v_x1000,  no,         no,       no}},
    {kFarads2u,       {v_x1000,  no,         no,       no}},
    {kFarads200n,     {v,        v_x10,      v_x1000,  no}},
    {kFarads2000p,    {v,        no,         no,       no}},
    {kDcAmps20,       {v,        v_x1000,    v_x10,    no}},
    {kDcAmps200m,     {v,        v_x10,      no,       no}},
    {kDcAmps20m,      {v,        v_x1000,    no,       no}},
    {kDcAmps2m,       {v_x1000,  no,         no,       no}},
    {kDcAmps200u,     {v_x10,    v,          no,       no}},
    {kFahrenheit200,  {v,        v_x10,      no,       no}},
    {kFahrenheit2000, {v,        no,         no,       no}},
    {kCelsius200,     {v,        v_x10,      kelvin,   kelvin_x10_o}},
    {kTemperature67,  {v,        no,         no,       no}},
    {kCelsius2000,    {v,        kelvin,     no,       no}},
    {kAcVolts200m,    {v,        v_x10,      v_x1000,  no}},
    {kAcVolts2,       {v_x1000,  no,         no,       no}},
    {kAcVolts20,      {v_x1000,  no,         no,       no}},
    {kAcVolts200,     {v,        v_x10,      v_x1000,  no}},
    {kAcVolts750,     {v,        v_x10,      no,       no}},
    {kAcAmps20,       {v,        v_x1000,    no,       no}},
    {kAcAmps200m,     {v,        v_x10,      no,       no}},
    {kAcAmps20m,      {v,        v_x1000,    no,       no}},
    {kAcAmps2m,       {v_x1000,  no,         no,       no}},
    {kAcAmps200u,     {v,        v_x10,      no,       no}},
    {kHold,           {no,       no,         no,       no}},
};

// Names are looked up apart from the formulas, so a changed cell in kValues needs its label
// changed here by hand; the static_assert below looks at kValues only. The bytes \xB5 and \xB0 are
// the micro and degree signs in Latin-1, one byte each and not UTF-8. Their literals are split
// before A, C and F because those letters are hex digits and would otherwise be read as part of
// the escape.
constexpr LabelRow kLabels[] = {
    // code            ch 0              ch 1             ch 2             ch 3
    {kDcVolts200m,    {"mV*10 =",        "",              "",              ""}},
    {kDcVolts2,       {"mV =",           "",              "",              ""}},
    {kDcVolts20,      {"mV =",           "",              "",              ""}},
    {kDcVolts200,     {"V ",             "10*V ",         "",              ""}},
    {kDcVolts1000,    {"V ",             "",              "",              ""}},
    {kFrequency,      {"Hz",             "kHz",           "",              ""}},
    {kDiode,          {"diode",          "",              "",              ""}},
    {kOhms200,        {"ohms",           "ohms",          "",              ""}},
    {kOhmsKilo,       {"ohms",           "",              "",              ""}},
    {kOhms20k,        {"ohms",           "",              "",              ""}},
    {kOhms200k,       {"ohms",           "ohms/10",       "kOhms",         ""}},
    {kOhms2M,         {"kOhms",          "",              "",              ""}},
    {kOhms20M,        {"kOhms",          "",              "",              ""}},
    {kFarads20u,      {"nF",             "",              "",              ""}},
    {kFarads2u,       {"nF",             "",              "",              ""}},
    {kFarads200n,     {"nF",             "nF*10",         "pF",            ""}},
    {kFarads2000p,    {"pF",             "",              "",              ""}},
    {kDcAmps20,       {"A =",            "mA =",          "A*10 =",        ""}},
    {kDcAmps200m,     {"mA =",           "mA*10 =",       "",              ""}},
    {kDcAmps20m,      {"mA =",           "\xB5" "A =",    "",              ""}},
    {kDcAmps2m,       {"\xB5" "A =",     "",              "",              ""}},
    {kDcAmps200u,     {"\xB5" "A*10 =",  "\xB5" "A =",    "\xB5" "A =",    ""}},
    {kFahrenheit200,  {"\xB0" "F",       "\xB0" "F*10",   "",              ""}},
    {kFahrenheit2000, {"\xB0" "F",       "",              "",              ""}},
    {kCelsius200,     {"\xB0" "C",       "\xB0" "C*10",   "Kelvin",        ""}},
    {kTemperature67,  {"",               "",              "",              ""}},
    {kCelsius2000,    {"\xB0" "C",       "Kelvin",        "",              ""}},
    {kAcVolts200m,    {"mV alt",         "mV*10 alt",     "\xB5" "V alt",  ""}},
    {kAcVolts2,       {"mV alt",         "",              "",              ""}},
    {kAcVolts20,      {"mV alt",         "",              "",              ""}},
    {kAcVolts200,     {"V alt",          "V*10 alt",      "mV alt",        ""}},
    {kAcVolts750,     {"V alt",          "V*10 alt",      "",              ""}},
    {kAcAmps20,       {"A alt",          "mA alt",        "",              ""}},
    {kAcAmps200m,     {"mA alt",         "mA*10 alt",     "",              ""}},
    {kAcAmps20m,      {"mA alt",         "\xB5" "A alt",  "",              ""}},
    {kAcAmps2m,       {"\xB5" "A alt",   "",              "",              ""}},
    {kAcAmps200u,     {"\xB5" "A alt",   "\xB5" "A alt",  "",              ""}},
    {kHold,           {"",               "",              "",              ""}},
};
// clang-format on

static_assert(every_cell_has_a_formula(kValues, kRealScales));

}  // namespace

// Picks the formula without applying it and without touching the meter. For kDcAmps20, channel 1
// gives v_x1000 and channel 3 gives no.
RealScale real_channel_scale(RangeCode code, int32_t channel) {
  // The fallback is the same value as a blank cell, so a caller cannot tell an unlisted code from
  // a channel the range leaves unused.
  return find_cell(kValues, code, channel, RealScale::no);
}

// Works on a value the caller already holds, so a conversion can be had for any code without a
// reading: kCelsius2000, channel 1 and 20.0 select kelvin and give 293.15.
double real_channel_value(RangeCode code, int32_t channel, double value) {
  return apply_real_scale(real_channel_scale(code, channel), value);
}

// The pointer leads to a string literal, from kLabels or the fallback; it stays valid for the
// program's life and must not be freed.
const char* real_channel_name(RangeCode code, int32_t channel) {
  return find_cell(kLabels, code, channel, "");
}

// Takes a reading on each call with a valid channel, so two channels read one after the other may
// show different measurements, even different ranges.
double ead(int32_t channel) {
  // Checked before the meter is asked, so a bad channel number costs no reading.
  if (!is_channel(channel, kRealChannels)) return no_reading_real;
  // Value and range code are kept together from one reading; fetching the code separately could
  // scale the value by the formula of another range.
  const auto reading = take_reading();
  // A failed reading returns the same number as a bad channel, so the result alone does not tell
  // the two apart.
  if (!reading) return no_reading_real;
  return real_channel_value(reading->range_code, channel, reading->value);
}

// Asks for no reading itself: the name follows the code last_range_code() reports at the moment of
// the call, not a value the caller got earlier from ead.
const char* nead(int32_t channel) {
  return real_channel_name(last_range_code(), channel);
}

}  // namespace channels
