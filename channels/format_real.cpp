#include "channels/format_real.h"

#include <charconv>
#include <cmath>

namespace channels {
namespace {

constexpr int kSignificantDigits = 18;

}  // namespace

std::string format_real(double x, char decimal_separator) {
  if (x == 0.0) return "0";
  // No channel yields these; they get a plain spelling all the same.
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x > 0 ? "INF" : "-INF";

  // d.ddddddddddddddddde[-]XX: exact decimal rounding, halves to even.
  char scientific[32];
  const std::to_chars_result result =
      std::to_chars(scientific, scientific + sizeof scientific, std::fabs(x),
                    std::chars_format::scientific, kSignificantDigits - 1);
  const std::string_view text(scientific,
                              static_cast<size_t>(result.ptr - scientific));
  const size_t e = text.find('e');
  std::string digits;
  digits += text[0];
  digits.append(text.substr(2, e - 2));
  int power = 0;  // the value is d.ddd * 10^power
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1),
                  text.data() + text.size(), power);
  // The layout counts from 0.d1d2...: the magnitude is that times 10^exponent.
  const int exponent = power + 1;
  digits.erase(digits.find_last_not_of('0') + 1);
  const int count = static_cast<int>(digits.size());

  std::string line = std::signbit(x) ? "-" : "";
  if (exponent > 18 || exponent < -3) {
    line += digits[0];
    if (count > 1) {
      line += decimal_separator;
      line.append(digits, 1, std::string::npos);
    }
    line += 'E';
    line += std::to_string(exponent - 1);
  } else if (exponent <= 0) {
    line += '0';
    line += decimal_separator;
    line.append(static_cast<size_t>(-exponent), '0');
    line += digits;
  } else if (count <= exponent) {
    line += digits;
    line.append(static_cast<size_t>(exponent - count), '0');
  } else {
    line.append(digits, 0, static_cast<size_t>(exponent));
    line += decimal_separator;
    line.append(digits, static_cast<size_t>(exponent), std::string::npos);
  }
  return line;
}

}  // namespace channels
