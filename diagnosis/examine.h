// One port examined as the driver would use it: what the name stands for,
// the open, the one timed exchange, what the reply means and its cause.
// The diagnosis, --brief, the scan and the watch all take it from here.
//
// Principles of operation: examine -> exchange -> cause -> words -> log.
// examine describes the port and opens it in the driver's line mode; a
// port that did not open is the cause open_failed, with the system's facts
// of why. Who else has the port open it notes before the open; then it
// makes the one timed exchange of the plan (meter/timed_exchange.h: the
// request, each byte with its time, what came before and after, whether a
// request was asked again to tell whose the reply is) and closes the port.
// What the five bytes mean is the meter library's (meter/reply_meaning.h),
// what the driver answers to them the driver's (reading_report.h);
// reading_cause names the one cause from the bytes, their times and the
// readers (cause.h). Every cause is a row of cause_table.h: its log keyword,
// its exit status and its messages, which reply_words.h and port_words.h
// fill with the exchange's values for the diagnosis's reasons and advice and
// for the one line of --brief, the scan and the watch. The probe writes the
// keyword to its log and exits with the row's status. Nothing here keeps
// state between two examinations.
#ifndef DIAGNOSIS_EXAMINE_H_
#define DIAGNOSIS_EXAMINE_H_

#include <string>

#include "diagnosis/cause.h"
#include "meter/reply_meaning.h"
#include "meter/timed_exchange.h"
#include "ucommw32/open_failure.h"
#include "ucommw32/ports.h"

namespace diagnosis {

struct Examined {
  std::string name;  // as given
  ucommw32::ports::PortFacts port;
  ucommw32::OpenFailure failure;      // kind none when the port opened
  std::string failure_code;           // the system's name for its error code
  ucommw32::ports::FailureFacts why;  // what the system shows of a failed open
  meter::TimedReply reply;
  meter::ReplyMeaning meaning;
  ucommw32::ports::Readers readers;  // as the port was to be opened
  readings::Cause cause = readings::Cause::open_failed;
  Variant variant = Variant::usual;  // the wording of the cause that fits
};

/// Opens the port as the driver does, exchanges as the plan says and
/// closes it.
Examined examine(const std::string& name, const meter::ExchangePlan& plan);

}  // namespace diagnosis

#endif  // DIAGNOSIS_EXAMINE_H_
