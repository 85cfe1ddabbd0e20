// The names the companions show beside a failure's text.
#include <gtest/gtest.h>

#include <cerrno>

#include "process/error_name.h"

namespace process {
namespace {

TEST(ErrorNamePosix, AnErrnoValueShowsItsNameAndAnUnknownOneItsNumber) {
  EXPECT_EQ(error_name(EACCES), "EACCES");
  EXPECT_EQ(error_name(ENOENT), "ENOENT");
  EXPECT_EQ(error_name(100000), "errno 100000");
}

}  // namespace
}  // namespace process
