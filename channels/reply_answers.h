// What each command word that takes a reading answers for a given reply,
// as the driver would write it: the value words' channels, computed by the
// channels' own functions, with no exchange. The probe shows it beside
// what it saw on the line.
#ifndef CHANNELS_REPLY_ANSWERS_H_
#define CHANNELS_REPLY_ANSWERS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace channels {

struct ReplyAnswer {
  std::string_view word;  // the value word of the command table: "ea", "ead"
  int32_t channel = 0;
  std::string line;       // the line the driver writes, without CR LF
  const char* name = "";  // the channel's name for this range (Windows-1252)
  bool served = false;    // the channel has a value on this range
};

/// For each value word (ea, then ead) and each channel it serves: the answer to
/// this reply. Names are empty and every line is 777 when the reply does not
/// decode.
std::vector<ReplyAnswer> reply_answers(std::string_view reply,
                                       char decimal_separator);

}  // namespace channels

#endif  // CHANNELS_REPLY_ANSWERS_H_
