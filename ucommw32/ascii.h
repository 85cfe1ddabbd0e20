// Case rules for the ASCII words of port names and settings, whatever the
// locale.
#ifndef UCOMMW32_ASCII_H_
#define UCOMMW32_ASCII_H_

#include <string_view>

namespace ucommw32 {

constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  }
  return true;
}

}  // namespace ucommw32

#endif  // UCOMMW32_ASCII_H_
