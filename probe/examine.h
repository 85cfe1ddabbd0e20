// One port examined as the driver would use it: what the name stands for,
// the open, the one timed exchange, what the reply means and its cause.
// The diagnosis, --brief, the scan and the watch all take it from here.
#ifndef PROBE_EXAMINE_H_
#define PROBE_EXAMINE_H_

#include <string>

#include "meter/timed_exchange.h"
#include "probe/cause.h"
#include "probe/reading_report.h"
#include "ucommw32/open_failure.h"
#include "ucommw32/ports.h"

namespace probe {

using meter::ExchangePlan;
using meter::LineBefore;
using meter::Patience;
using meter::Prelude;
using meter::TimedReply;

struct Examined {
  std::string name;  // as given
  ucommw32::ports::PortFacts port;
  ucommw32::OpenFailure failure;      // kind none when the port opened
  std::string failure_code;           // the system's name for its error code
  ucommw32::ports::FailureFacts why;  // what the system shows of a failed open
  TimedReply reply;
  ReplyMeaning meaning;
  ucommw32::ports::Readers readers;  // as the request went out
  Cause cause = Cause::open_failed;
};

/// Opens the port as the driver does, exchanges as the plan says and
/// closes it.
Examined examine(const std::string& name, const ExchangePlan& plan);

}  // namespace probe

#endif  // PROBE_EXAMINE_H_
