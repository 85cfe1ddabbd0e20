// The reply in words: why it is or is not a reading, what to do, and the
// same in one line. Pure functions of what the examination found.
#ifndef DIAGNOSIS_REPLY_WORDS_H_
#define DIAGNOSIS_REPLY_WORDS_H_

#include <string>
#include <string_view>
#include <vector>

#include "diagnosis/examine.h"
#include "diagnosis/reading_report.h"
#include "meter/reply_meaning.h"
#include "text/language.h"

namespace diagnosis {

/// The diagnosis's lines on the cause, one reason each.
std::vector<std::string> cause_reasons(const Examined& examined,
                                       text::Language language);

/// What to do about the cause; "" for a plausible reading only.
std::string cause_advice(const Examined& examined, text::Language language);

/// The cause in one line, as --brief, the scan and the watch show it: "the
/// meter answers: 1.234 V, DC voltage, 2 V range", "reply cut short: ...".
std::string reading_words(const Examined& examined, text::Language language);

/// What reading_words says after the cause's line, each after "; ": that
/// a reply to the request may still come, that bytes came before it; ""
/// when neither.
std::string reading_notes(const Examined& examined, text::Language language);

/// "a reply to the request may still come...", when a request of the
/// exchange may still get its reply; "" otherwise: a reason of its own in
/// the diagnosis, the end of the one line.
std::string on_its_way_words(const Examined& examined, text::Language language);

/// For a plausible reading, which of the driver's answers are a true 777
/// and not its "no value"; "" when none is.
std::string true_777_words(const Examined& examined,
                           const std::vector<DriverAnswer>& answers,
                           text::Language language);

/// The display as the meter shows it, with its unit: "1,234 V" in French.
std::string display_words(const meter::ReplyMeaning& meaning,
                          text::Language language);

/// "3 of 5 bytes", "1 octet sur 5".
std::string bytes_of_five(size_t count, text::Language language);

}  // namespace diagnosis

#endif  // DIAGNOSIS_REPLY_WORDS_H_
