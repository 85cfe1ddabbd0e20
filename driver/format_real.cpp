/*
 * Writes a double as decimal text with at most 18 significant digits. exact_decimal expands the
 * binary value into all its decimal digits with big-integer arithmetic, round_digits cuts them to
 * 18, and format_real strips trailing zeros and picks fixed or scientific notation. Digits and
 * exponent travel together: the value is 0.digits times 10^exponent at each stage.
 */
#include "driver/format_real.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace driver {
namespace {

constexpr int kSignificantDigits = 18;
constexpr uint32_t kLimbBase = 1000000000;  // nine decimal digits per limb

// An unsigned integer in base 10^9, least significant limb first.
using BigDecimal = std::vector<uint32_t>;

void multiply(BigDecimal& number, uint32_t factor) {
  uint64_t carry = 0;
  for (uint32_t& limb : number) {
    const uint64_t product = uint64_t{limb} * factor + carry;
    limb = static_cast<uint32_t>(product % kLimbBase);
    carry = product / kLimbBase;
  }
  // The last carry stays below the factor, but 5^13 exceeds 10^9, so it may need two limbs.
  while (carry != 0) {
    number.push_back(static_cast<uint32_t>(carry % kLimbBase));
    carry /= kLimbBase;
  }
}

std::string to_digits(const BigDecimal& number) {
  std::string digits = std::to_string(number.back());
  for (size_t i = number.size() - 1; i-- > 0;) {
    const std::string limb = std::to_string(number[i]);
    // Lower limbs need their leading zeros: limbs {5, 1} stand for 1000000005, not 15.
    digits.append(9 - limb.size(), '0');
    digits += limb;
  }
  return digits;
}

// The exact decimal digits of a positive finite double and the exponent E
// for which the value is 0.digits * 10^E.
void exact_decimal(double magnitude, std::string& digits, int& exponent) {
  uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  uint64_t significand = bits & ((uint64_t{1} << 52) - 1);
  const int biased = static_cast<int>(bits >> 52);
  int binary_exponent;  // magnitude = significand * 2^binary_exponent
  if (biased == 0) {
    // Subnormals have no implicit leading bit and share the exponent of the smallest normal
    // numbers.
    binary_exponent = -1074;
  } else {
    significand |= uint64_t{1} << 52;
    binary_exponent = biased - 1075;
  }

  BigDecimal number{static_cast<uint32_t>(significand % kLimbBase),
                    static_cast<uint32_t>(significand / kLimbBase)};
  // A zero top limb could put leading zeros in the digits and so spoil the exponent, which is
  // taken from their count.
  if (number.back() == 0) number.pop_back();
  int decimal_shift = 0;  // magnitude = number * 10^decimal_shift
  if (binary_exponent >= 0) {
    for (int left = binary_exponent; left > 0; left -= 29) {
      multiply(number, uint32_t{1} << (left < 29 ? left : 29));
    }
  } else {
    // m / 2^k = m * 5^k / 10^k.
    constexpr uint32_t five_to_13 = 1220703125;
    int left = -binary_exponent;
    for (; left >= 13; left -= 13) multiply(number, five_to_13);
    uint32_t rest = 1;
    for (; left > 0; --left) rest *= 5;
    multiply(number, rest);
    decimal_shift = binary_exponent;
  }
  digits = to_digits(number);
  // For 0.5 the number is 5 x 10^52: 53 digits with a shift of -53, so the exponent is 0.
  exponent = static_cast<int>(digits.size()) + decimal_shift;
}

// Rounds the digit string to the significant-digit count, halves to even.
void round_digits(std::string& digits, int& exponent) {
  if (digits.size() <= kSignificantDigits) return;
  const char first_dropped = digits[kSignificantDigits];
  const bool rest_is_zero =
      digits.find_first_not_of('0', kSignificantDigits + 1) ==
      std::string::npos;
  digits.resize(kSignificantDigits);
  // A 5 followed by any nonzero digit is above half; only an exact half looks at the last kept
  // digit. 0.1 thus becomes 0.100000000000000006.
  const bool round_up = first_dropped > '5' ||
                        (first_dropped == '5' &&
                         (!rest_is_zero || (digits.back() - '0') % 2 != 0));
  if (!round_up) return;
  size_t i = digits.size();
  while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
  if (i == 0) {
    digits = "1";  // 999...9 carried over into the next power of ten
    ++exponent;
  } else {
    ++digits[i - 1];
  }
}

}  // namespace

std::string format_real(double x, char decimal_separator) {
  // Negative zero prints as "0" too, and the digit code below needs a nonzero value.
  if (x == 0.0) return "0";
  // No channel yields these; they get a plain spelling all the same.
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
  std::string digits;
  int exponent;
  exact_decimal(std::fabs(x), digits, exponent);
  round_digits(digits, exponent);
  digits.erase(digits.find_last_not_of('0') + 1);
  const int count = static_cast<int>(digits.size());

  std::string text = std::signbit(x) ? "-" : "";
  // Fixed notation covers exponents -3 to 18: 2^-13 gives 0.0001220703125, while 2^-14 has
  // exponent -4 and gives 6.103515625E-5.
  if (exponent > 18 || exponent < -3) {
    text += digits[0];
    if (count > 1) {
      text += decimal_separator;
      text.append(digits, 1, std::string::npos);
    }
    text += 'E';
    text += std::to_string(exponent - 1);
  } else if (exponent <= 0) {
    text += '0';
    text += decimal_separator;
    text.append(static_cast<size_t>(-exponent), '0');
    text += digits;
  } else {
    // 1500 is digits 15 with exponent 4: two zeros are added and no separator. 12.5 is 125 with
    // exponent 2, split after the second digit.
    if (count <= exponent) {
      text += digits;
      text.append(static_cast<size_t>(exponent - count), '0');
    } else {
      text.append(digits, 0, static_cast<size_t>(exponent));
      text += decimal_separator;
      text.append(digits, static_cast<size_t>(exponent), std::string::npos);
    }
  }
  return text;
}

}  // namespace driver
