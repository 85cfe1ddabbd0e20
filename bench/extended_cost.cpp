// The cost of the extended type: extended_cost KIND COUNT works every
// channel formula and the number reader's forming of a value COUNT times,
// with the build's own type (KIND "build": the x87's, or the integer one
// without an x87) or with the integer arithmetic (KIND "integer"). An
// instruction counter run with two counts gives the instructions of one
// round; bench/extended_cost.sh does that.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "channels/extended.h"
#include "channels/soft_extended.h"
#include "process/floating_point.h"

namespace {

using channels::Extended;

struct Kind {
  Extended (*widen)(double);
  Extended (*widen_integer)(uint64_t);
  Extended (*multiply)(Extended, Extended);
  Extended (*divide)(Extended, Extended);
  Extended (*add)(Extended, Extended);
  double (*narrow)(Extended);
  int64_t (*round)(Extended);
};

const Kind kBuild = {
    [](double v) { return channels::extended(v); },
    [](uint64_t n) { return channels::extended(n); },
    [](Extended a, Extended b) { return a * b; },
    [](Extended a, Extended b) { return a / b; },
    [](Extended a, Extended b) { return a + b; },
    [](Extended x) { return channels::to_double(x); },
    [](Extended x) { return channels::round_half_even(x); },
};

const Kind kInteger = {
    channels::soft::from_double,
    channels::soft::from_uint64,
    channels::soft::multiply,
    channels::soft::divide,
    channels::soft::add,
    channels::soft::to_double,
    channels::soft::round_half_even,
};

// One round: the formulas of the channel tables on one value (round(v x f),
// v x f, v / f, v + 273.15, round((v + 273.15) x 10)) and the number
// reader's 1999 / 10^1.
double one_round(const Kind& k, double v) {
  const Extended x = k.widen(v);
  double sum = 0;
  sum += static_cast<double>(k.round(k.multiply(x, channels::kExtendedTen)));
  sum +=
      static_cast<double>(k.round(k.multiply(x, channels::kExtendedThousand)));
  sum += k.narrow(k.multiply(x, channels::kExtendedThousand));
  sum += k.narrow(k.divide(x, channels::kExtendedTen));
  sum += k.narrow(k.add(channels::kExtendedKelvinOffset, x));
  sum += static_cast<double>(k.round(k.multiply(
      k.add(channels::kExtendedKelvinOffset, x), channels::kExtendedTen)));
  sum += k.narrow(k.divide(k.widen_integer(1999), channels::kExtendedTen));
  return sum;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "build") != 0 &&
                    std::strcmp(argv[1], "integer") != 0)) {
    std::fprintf(stderr, "usage: extended_cost build|integer COUNT\n");
    return 2;
  }
  process::init_floating_point();
  const Kind& kind = std::strcmp(argv[1], "build") == 0 ? kBuild : kInteger;
  const long count = std::strtol(argv[2], nullptr, 10);
  volatile double v = 199.9;
  double total = 0;
  for (long i = 0; i < count; ++i) total += one_round(kind, v);
  std::printf("%.17g\n", total);
  return 0;
}
