#include "diagnosis/examine.h"

#include "meter/exchange.h"
#include "meter/meter.h"
#include "process/error_name.h"
#include "ucommw32/ucommw32.h"

namespace diagnosis {

using meter::ExchangePlan;
using meter::interpret_reply;

Examined examine(const std::string& name, const ExchangePlan& plan) {
  Examined examined;
  examined.name = name;
  examined.port = ucommw32::ports::describe(name);
  if (examined.port.not_serial) {
    // Never opened: a console would show the request on its screen.
    examined.failure = {ucommw32::OpenFailureKind::not_serial, 0};
    return examined;
  }
  // Who else has the port open, before this open: a terminal left reading
  // it may take the reply and then end, as the line's settings give it an
  // end of file. Looked for first, since on a busy machine the walk through
  // every process takes seconds, which would otherwise lengthen the
  // listening before the request.
  examined.readers = ucommw32::ports::other_readers(name);
  if (ucommw32::port_stopped()) {
    // Told to stop meanwhile: the port is not even opened.
    meter::LineEvent stop;
    stop.kind = meter::LineEventKind::stopped;
    examined.reply.events.push_back(stop);
    return examined;
  }
  meter::open_port(name);
  examined.failure = ucommw32::port_open_failure();
  if (examined.failure.kind != ucommw32::OpenFailureKind::none) {
    ucommw32::port_close();
    // Nothing behind the name is no port of any kind, whatever the system
    // registers under it (Wine names a COM port with no file behind it).
    if (examined.failure.kind == ucommw32::OpenFailureKind::no_device) {
      examined.port.kind = ucommw32::ports::PortKind::unknown;
    }
    examined.failure_code = process::error_name(examined.failure.system_code);
    examined.why = ucommw32::ports::failure_facts(name, examined.failure.kind);
    return examined;
  }
  examined.reply = meter::timed_exchange(plan);
  ucommw32::port_close();
  examined.meaning =
      interpret_reply(meter::line_account(examined.reply).reply.bytes);
  const Finding finding = find_cause(examined.reply, examined.meaning,
                                     !examined.readers.processes.empty());
  examined.cause = finding.cause;
  examined.variant = finding.variant;
  return examined;
}

}  // namespace diagnosis
