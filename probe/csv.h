// The reading log's rows as the watch writes them, in the form's table
// (readings/log_form.h).
#ifndef PROBE_CSV_H_
#define PROBE_CSV_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "probe/diagnosis_names.h"
#include "probe/local_time.h"
#include "readings/log_form.h"
#include "text/language.h"

namespace probe {

// The form's table lives below the probe, with the log's readers.
using readings::csv_columns;
using readings::csv_form_named;
using readings::csv_header;
using readings::csv_row;
using readings::CsvForm;

/// The fields of one reading's row: time, port, reply, range_code, range,
/// value, unit, status; value and unit empty unless the cause is a reading.
std::vector<std::string> log_fields(const LocalTime& time,
                                    const std::string& port,
                                    std::string_view reply,
                                    const ReplyMeaning& meaning, Cause cause,
                                    CsvForm form, text::Language language);

/// The row itself, ready to append, ended by this line end.
std::string log_row(const LocalTime& time, const std::string& port,
                    std::string_view reply, const ReplyMeaning& meaning,
                    Cause cause, CsvForm form, text::Language language,
                    std::string_view line_end = "\r\n");

}  // namespace probe

#endif  // PROBE_CSV_H_
