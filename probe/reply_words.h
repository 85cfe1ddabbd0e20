// The reply in words: what it is, why it is no plausible reading, what to
// do. Pure functions of the facts.
#ifndef PROBE_REPLY_WORDS_H_
#define PROBE_REPLY_WORDS_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "probe/reading_report.h"
#include "probe/timed_exchange.h"
#include "text/language.h"

namespace probe {

/// Why a reply is no plausible reading, one reason per line; nothing for
/// a plausible one. The exchange's times, where known, name the cause of a
/// missing or cut reply.
std::vector<std::string> implausibility_reasons(const ReplyMeaning& meaning,
                                                const ShortReply& timing,
                                                text::Language language);

/// The display as the meter shows it, with its unit: "1,234 V" in French.
std::string display_words(const ReplyMeaning& meaning, text::Language language);

/// A reading in a few words: "1.234 V, DC voltage, 2 V range", "no reply",
/// "cut short: 3 of 5 bytes (00 01 13)", ...
std::string reading_words(const ReplyMeaning& meaning, std::string_view reply,
                          text::Language language);

/// What the user can do about a reply that is no plausible reading, when
/// the reply itself tells (the meter on HOLD); "" otherwise.
std::string reply_advice(const ReplyMeaning& meaning, text::Language language);

/// "3 of 5 bytes", "1 octet sur 5".
std::string bytes_of_five(size_t count, text::Language language);

}  // namespace probe

#endif  // PROBE_REPLY_WORDS_H_
