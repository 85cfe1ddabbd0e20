// Texts for a person, each in English and French, UTF-8.
#ifndef TEXT_MESSAGE_H_
#define TEXT_MESSAGE_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "text/language.h"

namespace text {

struct Message {
  const char* en;
  const char* fr;
};

constexpr const char* text(Language language, const Message& message) {
  return language == Language::fr ? message.fr : message.en;
}

/// The pattern with {1} to {9} replaced by the values, in order. Values are
/// copied as they are, never read as patterns themselves.
std::string fill(std::string_view pattern,
                 std::initializer_list<std::string_view> values);

/// A number written with a point ("-20.5", "0.001") as a reader of the
/// language writes it in prose: a decimal comma in French. The driver's own
/// lines and the CSV keep their bytes and never pass through here.
std::string number_in_prose(std::string_view number, Language language);

}  // namespace text

#endif  // TEXT_MESSAGE_H_
