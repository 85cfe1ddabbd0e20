// The arithmetic of the analog input channels.
//
// Each cell of a channel table names one formula of the decoded value v.
// Products, quotients and sums are formed at extended precision (64-bit
// significand, extended.h) and rounded to nearest, halves to even; the
// Kelvin offset is the extended number nearest to 273.15, not the double
// nearest to it.
#ifndef CHANNELS_ANALOG_SCALING_H_
#define CHANNELS_ANALOG_SCALING_H_

#include <cstddef>
#include <cstdint>

namespace channels {

constexpr int32_t no_reading = 777;
constexpr double no_reading_real = 777.0;

/// Integer channel formulas: round(v x f), the same + 32768 (added to the
/// rounded 32-bit value, wrapping), round(v + 273.15), or no value (777).
enum class IntegerScale : uint8_t {
  no,
  x1,
  x10,
  x100,
  x1000,
  x1_o,
  x10_o,
  x1000_o,
  kelvin,
};

/// Real channel formulas: v, v x 10, v x 1000, v / 10, v / 1000,
/// v + 273.15, round((v + 273.15) x 10) + 32768, or no value (777.0).
enum class RealScale : uint8_t {
  no,
  v,
  v_x10,
  v_x1000,
  v_div10,
  v_div1000,
  kelvin,
  kelvin_x10_o,
};

/// A formula of v as its steps, in the order they apply: + 273.15 (Celsius
/// to kelvin), x 10^power (a quotient for a negative power), rounding to
/// the nearest integer, + 32768. The arithmetic, the channel guide's text
/// and the guide's check of the channels' names all read these steps.
struct Formula {
  bool has_value;  // false: no value, no_reading
  bool kelvin;
  int power;
  bool rounds;  // every integer formula rounds
  bool offset;
};

template <typename Scale>
struct FormulaRow {
  Scale scale;
  Formula formula;
};

// One row per scale, in the enums' order.
// clang-format off
inline constexpr FormulaRow<IntegerScale> kIntegerFormulas[] = {
    // scale                value  kelvin power rounds offset
    {IntegerScale::no,      {false, false, 0,    false, false}},
    {IntegerScale::x1,      {true,  false, 0,    true,  false}},
    {IntegerScale::x10,     {true,  false, 1,    true,  false}},
    {IntegerScale::x100,    {true,  false, 2,    true,  false}},
    {IntegerScale::x1000,   {true,  false, 3,    true,  false}},
    {IntegerScale::x1_o,    {true,  false, 0,    true,  true}},
    {IntegerScale::x10_o,   {true,  false, 1,    true,  true}},
    {IntegerScale::x1000_o, {true,  false, 3,    true,  true}},
    {IntegerScale::kelvin,  {true,  true,  0,    true,  false}},
};

inline constexpr FormulaRow<RealScale> kRealFormulas[] = {
    // scale                   value  kelvin power rounds offset
    {RealScale::no,           {false, false, 0,    false, false}},
    {RealScale::v,            {true,  false, 0,    false, false}},
    {RealScale::v_x10,        {true,  false, 1,    false, false}},
    {RealScale::v_x1000,      {true,  false, 3,    false, false}},
    {RealScale::v_div10,      {true,  false, -1,   false, false}},
    {RealScale::v_div1000,    {true,  false, -3,   false, false}},
    {RealScale::kelvin,       {true,  true,  0,    false, false}},
    {RealScale::kelvin_x10_o, {true,  true,  1,    true,  true}},
};
// clang-format on

/// Whether row i of a formula table is scale i's, and each formula one the
/// arithmetic can do: powers up to 3, + 32768 only on a rounded value.
template <typename Scale, size_t kRows>
constexpr bool formulas_whole(const FormulaRow<Scale> (&rows)[kRows],
                              bool integer) {
  for (size_t i = 0; i < kRows; ++i) {
    const Formula& f = rows[i].formula;
    if (static_cast<size_t>(rows[i].scale) != i) return false;
    if (f.power < -3 || f.power > 3) return false;
    if (f.offset && !f.rounds) return false;
    if (integer && f.has_value != f.rounds) return false;
  }
  return true;
}
static_assert(formulas_whole(kIntegerFormulas, true));
static_assert(formulas_whole(kRealFormulas, false));

constexpr size_t kIntegerScales =
    sizeof kIntegerFormulas / sizeof kIntegerFormulas[0];
constexpr size_t kRealScales = sizeof kRealFormulas / sizeof kRealFormulas[0];

/// The steps of a scale; the channel tables hold no scale without a row.
constexpr const Formula& formula(IntegerScale scale) {
  return kIntegerFormulas[static_cast<size_t>(scale)].formula;
}
constexpr const Formula& formula(RealScale scale) {
  return kRealFormulas[static_cast<size_t>(scale)].formula;
}

int32_t apply_integer_scale(IntegerScale scale, double v);
double apply_real_scale(RealScale scale, double v);

}  // namespace channels

#endif  // CHANNELS_ANALOG_SCALING_H_
