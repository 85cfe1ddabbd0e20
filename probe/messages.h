// The probe's texts: each in English and French, UTF-8.
#ifndef PROBE_MESSAGES_H_
#define PROBE_MESSAGES_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "probe/language.h"

namespace probe {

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

}  // namespace probe

#endif  // PROBE_MESSAGES_H_
