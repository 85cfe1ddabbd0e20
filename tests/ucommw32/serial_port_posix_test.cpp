// The serial link over a real pseudo-terminal (Linux build only).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/common/pty_meter.h"
#include "ucommw32/ports.h"
#include "ucommw32/ucommw32.h"

namespace ucommw32 {
namespace {

class SerialPort : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(meter_.ok());
    set_port_name(meter_.path());
    set_port_mode("baud=9600 parity=n data=8 stop=1");
    set_port_timeout_ms(200);
  }
  void TearDown() override {
    port_close();
    set_port_timeout_ms(1000);
  }
  void meter_sends(const std::string& bytes) {
    ASSERT_TRUE(meter_.sends(bytes));
  }
  std::string meter_receives() { return meter_.receives(); }
  double receive_seconds(uint16_t count, std::string& text) {
    const auto start = std::chrono::steady_clock::now();
    port_receive(count, text);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                         start)
        .count();
  }
  testing_support::PtyMeter meter_;
};

TEST_F(SerialPort, ReceivesAtOnceAndLeavesTheRestQueued) {
  port_open();
  port_send(" ");
  EXPECT_EQ(meter_receives(), " ");
  meter_sends(std::string("\x00\x01\x13\xCB\x00\xAA\xBB", 7));
  std::string reply;
  EXPECT_LT(receive_seconds(5, reply), 0.1);
  EXPECT_EQ(reply, std::string("\x00\x01\x13\xCB\x00", 5));
  // The two extra bytes stayed queued; the next receive gets them at the
  // deadline, not earlier.
  EXPECT_EQ(port_waiting(), 2);
  const double seconds = receive_seconds(5, reply);
  EXPECT_EQ(reply, "\xAA\xBB");
  EXPECT_GT(seconds, 0.2);
  EXPECT_LT(seconds, 0.4);
}

TEST_F(SerialPort, TheTimedReceiveTakesTheSameBytesAndNotesWhenEachCame) {
  port_open();
  port_send(" ");
  EXPECT_EQ(meter_receives(), " ");
  meter_sends(std::string("\x00\x01", 2));
  std::thread rest([this] {
    poll(nullptr, 0, 120);
    meter_sends(std::string("\x13\xCB\x00\xAA", 4));
  });
  std::string reply;
  std::vector<int64_t> arrival_at;
  const int64_t start = port_clock_ms();
  port_receive_timed(5, reply, arrival_at);
  const int64_t end = port_clock_ms();
  rest.join();
  EXPECT_EQ(reply, std::string("\x00\x01\x13\xCB\x00", 5));
  ASSERT_EQ(arrival_at.size(), 5u);
  // On the link's one clock: within the receive, in order.
  EXPECT_LE(start, arrival_at[0]);
  EXPECT_LE(arrival_at[4], end);
  EXPECT_LT(arrival_at[1] - start, 60);
  EXPECT_GE(arrival_at[2] - start, 100);
  EXPECT_LT(arrival_at[4] - start, 200);
  // Past the count, the byte stays queued for the next receive; one that
  // never comes ends the receive at the time limit with nothing noted.
  EXPECT_EQ(port_waiting(), 1);
  const int64_t again = port_clock_ms();
  port_receive_timed(2, reply, arrival_at);
  EXPECT_EQ(reply, "\xAA");
  ASSERT_EQ(arrival_at.size(), 1u);
  EXPECT_LT(arrival_at[0] - again, 60);
}

TEST_F(SerialPort, IsHeldExclusivelyUntilClosed) {
  port_open();
  port_open();  // without a close: fails, the first handle stays open
  port_send(" ");
  EXPECT_EQ(meter_receives(), "");
  port_close();  // closes the failed one: nothing
  port_close();
  port_open();  // the leaked first handle still holds the port
  port_send(" ");
  EXPECT_EQ(meter_receives(), "");
}

TEST_F(SerialPort, ReopensAfterAClose) {
  for (int i = 0; i < 3; ++i) {
    port_close();
    port_open();
    port_send(" ");
    ASSERT_EQ(meter_receives(), " ");
  }
}

TEST_F(SerialPort, AnOpenDiscardsWhatCameBeforeIt) {
  // Another process keeps the terminal open, so its input queue lives on
  // between opens, as behind a virtual COM pair.
  const int other = open(meter_.path().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(other, 0);
  port_open();
  port_close();
  // A late reply and a stray byte.
  meter_sends(std::string("\x00\x01\x13\xCB\x00\xFF", 6));
  poll(nullptr, 0, 50);  // the terminal takes them in on its own time
  port_open();
  EXPECT_EQ(port_waiting(), 0);
  port_send(" ");
  EXPECT_EQ(meter_receives(), " ");
  meter_sends(std::string("\x00\x01\x27\xA4\x00", 5));
  std::string reply;
  port_receive(5, reply);
  EXPECT_EQ(reply, std::string("\x00\x01\x27\xA4\x00", 5));
  close(other);
}

TEST_F(SerialPort, AnUnopenedPortCollectsNothingAtTheDeadline) {
  set_port_name("/nonexistent/tty");
  port_open();
  port_send(" ");
  std::string reply = "stale";
  const double seconds = receive_seconds(5, reply);
  EXPECT_EQ(reply, "");
  EXPECT_GT(seconds, 0.2);
}

// /dev/serial/by-id names can be long; the whole name reaches the system.
TEST_F(SerialPort, OpensThroughANameOfAnyLength) {
  char folder_template[] = "/tmp/tes2730-long-XXXXXX";
  ASSERT_NE(mkdtemp(folder_template), nullptr);
  const std::string folder = folder_template;
  const std::string pty = meter_.path();
  std::vector<std::string> made;
  for (const size_t length : {83u, 84u, 255u, 1000u}) {
    // Folders of 50-character names, then a link that brings the path to
    // exactly this length.
    std::string path = folder;
    while (path.size() + 52 < length) {
      path += "/" + std::string(50, 'd');
      mkdir(path.c_str(), 0700);  // -1 when it is there already
      made.push_back(path);
    }
    path += "/";
    path += std::string(length - path.size(), 'm');
    ASSERT_EQ(path.size(), length);
    ASSERT_EQ(symlink(pty.c_str(), path.c_str()), 0) << path;
    made.push_back(path);
    set_port_name(path);
    port_open();
    port_send(" ");
    EXPECT_EQ(meter_receives(), " ") << length;
    port_close();
  }
  for (auto it = made.rbegin(); it != made.rend(); ++it) remove(it->c_str());
  rmdir(folder.c_str());
}

// A stop handle as the session gives one: a pipe's read end, readable once
// the request to stop has come.
class StopPipe {
 public:
  StopPipe() {
    if (pipe(ends_) != 0) ends_[0] = ends_[1] = -1;  // -1 on failure
  }
  ~StopPipe() {
    set_stop_handle(-1);
    for (const int end : ends_) {
      if (end >= 0) close(end);
    }
  }
  bool ok() const { return ends_[0] >= 0; }
  int read_end() const { return ends_[0]; }
  bool stop() const { return write(ends_[1], "", 1) == 1; }

 private:
  int ends_[2];
};

TEST_F(SerialPort, ARequestToStopEndsTheReceiveInProgressAndEveryLaterOne) {
  StopPipe stop;
  ASSERT_TRUE(stop.ok());
  set_stop_handle(stop.read_end());
  set_port_timeout_ms(20000);
  port_open();
  port_send(" ");
  EXPECT_EQ(meter_receives(), " ");
  EXPECT_FALSE(port_stopped());
  meter_sends(std::string("\x00\x01", 2));
  std::thread request_to_stop([&stop] {
    poll(nullptr, 0, 100);
    EXPECT_TRUE(stop.stop());
  });
  std::string reply;
  std::vector<int64_t> arrival_at;
  const int64_t start = port_clock_ms();
  port_receive_timed(5, reply, arrival_at);
  const int64_t end = port_clock_ms();
  request_to_stop.join();
  // What had come stays; the 20 s wait ended with the request, not at its
  // deadline (a bound that only a hang reaches).
  EXPECT_EQ(reply, std::string("\x00\x01", 2));
  EXPECT_GE(end - start, 100);
  EXPECT_LT(end - start, 10000);
  EXPECT_TRUE(port_stopped());
  // Once stopped, a receive does not wait, and nothing more is sent.
  std::string late;
  EXPECT_LT(receive_seconds(5, late), 10.0);
  port_send(" ");
  EXPECT_EQ(meter_receives(), "");
}

TEST_F(SerialPort, ARequestToStopCutsTheSearchForOtherReaders) {
  // A child holds the terminal open for reading until this test ends it.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const std::string path = meter_.path();
  const pid_t reader = fork();  // -1 on failure
  ASSERT_GE(reader, 0);
  // Ended whatever the checks find: the child this test started, by its
  // PID.
  struct Ended {
    pid_t pid;
    ~Ended() {
      if (pid > 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
      }
    }
  } ended{reader};
  if (reader == 0) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY);
    (void)!write(ready[1], fd >= 0 ? "y" : "n", 1);
    pause();
    _exit(0);
  }
  char opened = 0;
  ASSERT_EQ(read(ready[0], &opened, 1), 1);
  close(ready[0]);
  close(ready[1]);
  ASSERT_EQ(opened, 'y');
  const auto found = [reader](const ports::Readers& readers) {
    for (const auto& holder : readers.processes) {
      if (holder.process == reader) return true;
    }
    return false;
  };
  EXPECT_TRUE(found(ports::other_readers(path)));
  StopPipe stop;
  ASSERT_TRUE(stop.ok());
  ASSERT_TRUE(stop.stop());
  set_stop_handle(stop.read_end());
  const ports::Readers cut = ports::other_readers(path);
  EXPECT_FALSE(found(cut));
  EXPECT_FALSE(cut.all_seen);
}

TEST_F(SerialPort, WithoutAStopHandleTheReceiveWaitsItsWholeTime) {
  // The driver sets none: its deadline is the whole second, whatever comes.
  StopPipe stop;
  ASSERT_TRUE(stop.ok());
  ASSERT_TRUE(stop.stop());
  set_stop_handle(-1);
  port_open();
  std::string reply;
  EXPECT_GT(receive_seconds(5, reply), 0.2);
  EXPECT_FALSE(port_stopped());
  port_send(" ");
  EXPECT_EQ(meter_receives(), " ");
}

}  // namespace
}  // namespace ucommw32
