// A fixture for tests of long double arithmetic: it puts the x87 unit in
// the state the driver's start-up gives it, whatever state the test began
// in, so that the tests do not depend on what the loader left.
#ifndef TESTS_COMMON_EXTENDED_PRECISION_H_
#define TESTS_COMMON_EXTENDED_PRECISION_H_

#include <gtest/gtest.h>

#include "process/floating_point.h"

class ExtendedPrecisionTest : public testing::Test {
 protected:
  void SetUp() override { process::init_floating_point(); }
};

template <typename Param>
class ExtendedPrecisionTestWithParam
    : public ExtendedPrecisionTest,
      public testing::WithParamInterface<Param> {};

#endif  // TESTS_COMMON_EXTENDED_PRECISION_H_
