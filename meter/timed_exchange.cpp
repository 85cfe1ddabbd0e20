// The timed exchange on the serial link: its steps (exchange_steps.cpp) on
// the port.
#include "meter/timed_exchange.h"

#include <algorithm>
#include <utility>

#include "meter/exchange.h"
#include "ucommw32/ucommw32.h"

namespace meter {
namespace {

class PortLink : public ExchangeLink {
 public:
  int64_t now() override { return ucommw32::port_clock_ms(); }

  // Through the driver's own request and receive: it begins as the request
  // goes out.
  Received request() override {
    Received got;
    ReplyTimes times;
    request_reply(got.bytes, &times);
    got.at = std::move(times.arrival_at);
    got.from = times.request_at;
    got.until = times.until;
    return got;
  }

  Received receive(uint16_t count, uint32_t timeout_ms) override {
    Received got;
    ucommw32::set_port_timeout_ms(
        static_cast<uint16_t>(std::min<uint32_t>(timeout_ms, 60000)));
    got.from = ucommw32::port_clock_ms();
    ucommw32::port_receive_timed(count, got.bytes, got.at);
    got.until = ucommw32::port_clock_ms();
    return got;
  }

  bool stopped() override { return ucommw32::port_stopped(); }
};

}  // namespace

TimedReply timed_exchange(const ExchangePlan& plan) {
  PortLink link;
  TimedReply reply = exchange_on(link, plan);
  // The link's time limit back to the driver's.
  ucommw32::set_port_timeout_ms(kDeadlineMs);
  return reply;
}

uint32_t ms_since_request(const TimedReply& reply) {
  const int64_t request_at = line_account(reply).reply.at;
  if (request_at == 0) return 0;
  return ms_between(request_at, ucommw32::port_clock_ms());
}

}  // namespace meter
