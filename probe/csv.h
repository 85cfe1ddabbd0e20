// Rows of RFC 4180 CSV for the reading log.
#ifndef PROBE_CSV_H_
#define PROBE_CSV_H_

#include <string>
#include <string_view>
#include <vector>

namespace probe {

/// The header row, with its line end.
extern const char kCsvHeader[];

/// One field: quoted, with its quotes doubled, when it holds a comma, a
/// quote, CR or LF; as it is otherwise.
std::string csv_field(std::string_view text);

/// One row of fields, ended by CR LF.
std::string csv_row(const std::vector<std::string>& fields);

}  // namespace probe

#endif  // PROBE_CSV_H_
