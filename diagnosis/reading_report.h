// What the driver answers to a reply, from the driver library, in the
// probe's words: each answer as the command a person types, its name in
// UTF-8.
#ifndef DIAGNOSIS_READING_REPORT_H_
#define DIAGNOSIS_READING_REPORT_H_

#include <string>
#include <string_view>
#include <vector>

namespace diagnosis {

struct DriverAnswer {
  std::string command;  // "ea 0" ... "ead 3"
  std::string line;     // the line the driver writes, without CR LF
  std::string name;     // the channel's name for this range, in UTF-8
  bool served = false;  // the channel has a value on this range
};

/// What ea 0 to 4 and ead 0 to 3 answer to this reply, made by the
/// driver's own functions; names are empty when nothing decoded.
std::vector<DriverAnswer> driver_answers(std::string_view reply,
                                         char decimal_separator);

}  // namespace diagnosis

#endif  // DIAGNOSIS_READING_REPORT_H_
