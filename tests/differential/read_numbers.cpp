// The number reader on words from standard input, for a checker in exact
// arithmetic (tests/number_oracle.py): each input line is the decimal
// separator followed by the word; each output line is "ok" and the
// double's 16 hexadecimal digits, "not_a_number" or "overflow".
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "driver/number_reader.h"
#include "process/floating_point.h"

int main() {
  process::init_floating_point();
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const driver::NumberResult result =
        driver::read_number(std::string_view(line).substr(1), line[0]);
    switch (result.status) {
      case driver::NumberStatus::ok: {
        uint64_t bits;
        std::memcpy(&bits, &result.value, sizeof bits);
        std::printf("ok %016" PRIX64 "\n", bits);
        break;
      }
      case driver::NumberStatus::not_a_number:
        std::printf("not_a_number\n");
        break;
      case driver::NumberStatus::overflow: std::printf("overflow\n"); break;
    }
  }
  return 0;
}
