// Bytes written as numbers, for replies and requests in tests: bytes({0x00,
// 0x01, 0x13, 0xCB, 0x00}).
#ifndef TESTS_COMMON_BYTES_H_
#define TESTS_COMMON_BYTES_H_

#include <initializer_list>
#include <string>

inline std::string bytes(std::initializer_list<int> values) {
  std::string text;
  for (int value : values) text += static_cast<char>(value);
  return text;
}

#endif  // TESTS_COMMON_BYTES_H_
