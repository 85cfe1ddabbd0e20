// The diagnosis library's names, as the probe's modes, log rows and live
// line use them.
#ifndef PROBE_DIAGNOSIS_NAMES_H_
#define PROBE_DIAGNOSIS_NAMES_H_

#include "diagnosis/cause.h"
#include "diagnosis/cause_table.h"
#include "diagnosis/examine.h"
#include "diagnosis/port_words.h"
#include "diagnosis/reading_report.h"
#include "diagnosis/reply_words.h"
#include "diagnosis/texts.h"

namespace probe {

using diagnosis::bytes_of_five;
using diagnosis::Cause;
using diagnosis::cause_advice;
using diagnosis::cause_reasons;
using diagnosis::csv_keyword;
using diagnosis::display_words;
using diagnosis::driver_answers;
using diagnosis::DriverAnswer;
using diagnosis::examine;
using diagnosis::Examined;
using diagnosis::ExchangePlan;
using diagnosis::exit_status;
using diagnosis::ExitStatus;
using diagnosis::hex_bytes;
using diagnosis::interpret_reply;
using diagnosis::joining_group_helps;
using diagnosis::kHeld;
using diagnosis::kNoDevice;
using diagnosis::kNotSerial;
using diagnosis::kPermission;
using diagnosis::kRefused;
using diagnosis::LineMemory;
using diagnosis::on_its_way_words;
using diagnosis::open_failure_advice;
using diagnosis::open_failure_choice;
using diagnosis::open_failure_words;
using diagnosis::OpenFailureChoice;
using diagnosis::Patience;
using diagnosis::port_kind_words;
using diagnosis::Prelude;
using diagnosis::processes_words;
using diagnosis::reading_cause;
using diagnosis::reading_words;
using diagnosis::ReplyMeaning;
using diagnosis::status_code;
using diagnosis::TimedReply;
using diagnosis::true_777_words;
using text::Chosen;
using text::CountedMessage;
using text::fill;
using text::fill_count;
using text::Language;
using text::Message;
using text::number_in_prose;
using text::text;

}  // namespace probe

#endif  // PROBE_DIAGNOSIS_NAMES_H_
