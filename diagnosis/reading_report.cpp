/*
 * Copies each answer the channel library makes to a reply into strings for display, in the same
 * order, its name converted to UTF-8.
 */
#include "diagnosis/reading_report.h"

#include "channels/reply_answers.h"
#include "text/encoding.h"

namespace diagnosis {

std::vector<DriverAnswer> driver_answers(std::string_view reply,
                                         char decimal_separator) {
  std::vector<DriverAnswer> answers;
  for (const channels::ReplyAnswer& answer :
       channels::reply_answers(reply, decimal_separator)) {
    // Word "ea" with channel 0 gives "ea 0".
    answers.push_back(
        {std::string(answer.word) + " " + std::to_string(answer.channel),
         answer.line, text::utf8_from_1252(answer.name), answer.served});
  }
  return answers;
}

}  // namespace diagnosis
