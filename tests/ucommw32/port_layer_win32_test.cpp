// A port that did not open is kInvalidHandle, -1, which as a HANDLE is the
// process itself: no call may hand it to the system. A call that did would
// leave the system's error code set (the process is no serial port).
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <functional>

#include "ucommw32/port_layer.h"

namespace ucommw32::layer {
namespace {

TEST(PortLayerWin32, NoCallReachesTheSystemWithAPortThatDidNotOpen) {
  const uint8_t request[] = {0x20};
  uint8_t reply[5] = {};
  int64_t arrivals[5] = {};
  struct Case {
    const char* call;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"configure_port",
       [] {
         configure_port(kInvalidHandle, "baud=9600 parity=n data=8 stop=1", 20);
       }},
      {"discard_input", [] { discard_input(kInvalidHandle); }},
      {"waiting_bytes", [] { waiting_bytes(kInvalidHandle); }},
      {"send_bytes",
       [&] { send_bytes(kInvalidHandle, request, sizeof request); }},
      {"receive_bytes",
       [&] { receive_bytes(kInvalidHandle, reply, sizeof reply, 1); }},
      {"receive_bytes timed",
       [&] {
         receive_bytes(kInvalidHandle, reply, sizeof reply, 1, arrivals);
       }},
      {"close_port", [] { close_port(kInvalidHandle); }},
  };
  for (const Case& c : cases) {
    SetLastError(NO_ERROR);
    c.run();
    EXPECT_EQ(GetLastError(), DWORD{NO_ERROR}) << c.call;
  }
}

TEST(PortLayerWin32, ASetStopEventEndsTheWaitAtOnce) {
  // Manual reset, set: as the session's event after a Ctrl-C. NULL on
  // failure.
  const HANDLE stop = CreateEventW(nullptr, TRUE, TRUE, nullptr);
  ASSERT_NE(stop, nullptr);
  watch_stop(reinterpret_cast<Handle>(stop));
  EXPECT_TRUE(stop_came());
  uint8_t reply[5] = {};
  int64_t arrivals[5] = {};
  const int64_t start = clock_ms();
  // A port that did not open waits its whole time otherwise: 20 s.
  EXPECT_EQ(receive_bytes(kInvalidHandle, reply, sizeof reply, 20000, arrivals),
            0u);
  EXPECT_LT(clock_ms() - start, 10000);
  watch_stop(kInvalidHandle);
  EXPECT_FALSE(stop_came());
  CloseHandle(stop);
}

}  // namespace
}  // namespace ucommw32::layer
