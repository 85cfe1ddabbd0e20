// A pseudo-terminal whose master side plays the meter, for the tests that
// run the link and the exchange over a real terminal (Linux build only).
#ifndef TESTS_COMMON_PTY_METER_H_
#define TESTS_COMMON_PTY_METER_H_

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

namespace testing_support {

class PtyMeter {
 public:
  // posix_openpt, grantpt and unlockpt give -1 or non-zero on failure:
  // ok() is then false.
  PtyMeter() : master_(posix_openpt(O_RDWR | O_NOCTTY)) {
    if (master_ >= 0 && (grantpt(master_) != 0 || unlockpt(master_) != 0)) {
      close(master_);
      master_ = -1;
    }
  }
  ~PtyMeter() {
    if (master_ >= 0) close(master_);
  }
  PtyMeter(const PtyMeter&) = delete;
  PtyMeter& operator=(const PtyMeter&) = delete;

  bool ok() const { return master_ >= 0; }
  int master() const { return master_; }
  // The terminal's path, as a program opens it.
  std::string path() const { return ptsname(master_); }

  // Whether the terminal took all of `bytes` at once.
  bool sends(const std::string& bytes) const {
    return write(master_, bytes.data(), bytes.size()) ==
           static_cast<ssize_t>(bytes.size());
  }

  // What the program sent, once nothing more has come for 50 ms.
  std::string receives() const {
    std::string bytes;
    char byte;
    pollfd ready{master_, POLLIN, 0};
    while (poll(&ready, 1, 50) > 0 && read(master_, &byte, 1) == 1) {
      bytes += byte;
    }
    return bytes;
  }

 private:
  int master_;
};

}  // namespace testing_support

#endif  // TESTS_COMMON_PTY_METER_H_
