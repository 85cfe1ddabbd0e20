// The text library's names, which every part of the probe writes its words
// with.
#ifndef PROBE_TEXTS_H_
#define PROBE_TEXTS_H_

#include "text/language.h"
#include "text/message.h"

namespace probe {

using text::Chosen;
using text::CountedMessage;
using text::fill;
using text::fill_count;
using text::Language;
using text::Message;
using text::number_in_prose;
using text::text;

}  // namespace probe

#endif  // PROBE_TEXTS_H_
