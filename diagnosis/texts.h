// The text library's names, which every part of the diagnosis writes its
// words with.
#ifndef DIAGNOSIS_TEXTS_H_
#define DIAGNOSIS_TEXTS_H_

#include "text/language.h"
#include "text/message.h"

namespace diagnosis {

using text::Chosen;
using text::CountedMessage;
using text::fill;
using text::fill_count;
using text::Language;
using text::Message;
using text::number_in_prose;
using text::text;

}  // namespace diagnosis

#endif  // DIAGNOSIS_TEXTS_H_
