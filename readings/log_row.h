// One reading's row of the log, as every writer of a log writes it (the
// probe's watch, the driver's record of the host's readings), in the
// form's table (readings/log_form.h): its time stamp, its fields, the row.
#ifndef READINGS_LOG_ROW_H_
#define READINGS_LOG_ROW_H_

#include <string>
#include <string_view>
#include <vector>

#include "meter/reply_meaning.h"
#include "process/local_time.h"
#include "readings/log_form.h"
#include "readings/log_status.h"
#include "text/language.h"

namespace readings {

/// "2026-12-22T17:05:03.123+01:00"
std::string iso8601(const process::LocalTime& time);

/// "2026-12-22 17:05:03,123" with a decimal comma: the local time without
/// its offset, which no spreadsheet reads.
std::string spreadsheet_time(const process::LocalTime& time, char decimal);

/// The fields of one reading's row: time, port, reply, range_code, range,
/// value, unit, status; value and unit empty unless the cause is a reading.
std::vector<std::string> log_fields(const process::LocalTime& time,
                                    const std::string& port,
                                    std::string_view reply,
                                    const meter::ReplyMeaning& meaning,
                                    Cause cause, CsvForm form,
                                    text::Language language);

/// The row itself, ready to append, ended by this line end.
std::string log_row(const process::LocalTime& time, const std::string& port,
                    std::string_view reply, const meter::ReplyMeaning& meaning,
                    Cause cause, CsvForm form, text::Language language,
                    std::string_view line_end = "\r\n");

}  // namespace readings

#endif  // READINGS_LOG_ROW_H_
