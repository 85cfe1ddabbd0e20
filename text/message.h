// Texts for a person, one per language, UTF-8.
#ifndef TEXT_MESSAGE_H_
#define TEXT_MESSAGE_H_

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "text/language.h"

namespace text {

/// The placeholders {1} to {9} a pattern holds, as bits 1 to 9.
constexpr unsigned placeholders(std::string_view pattern) {
  unsigned found = 0;
  for (size_t i = 0; i + 2 < pattern.size(); ++i) {
    if (pattern[i] == '{' && pattern[i + 2] == '}' && pattern[i + 1] >= '1' &&
        pattern[i + 1] <= '9') {
      found |= 1u << (pattern[i + 1] - '0');
    }
  }
  return found;
}

/// Whether two texts can stand for one another: neither is empty and both
/// take the same values.
constexpr bool texts_agree(std::string_view a, std::string_view b) {
  return !a.empty() && !b.empty() && placeholders(a) == placeholders(b);
}

/// Reached only for a message whose texts do not agree: a constant message
/// that calls it does not compile, any other ends the program at start.
[[noreturn]] void message_texts_disagree();

/// A text in every language: one per row of kLanguages, in the rows' order,
/// written {"English", "Français"}. Every message of the catalogue is a
/// constant, so each one is checked as it is compiled.
struct Message {
  const char* texts[kLanguageCount];

  /// No text in any language: what a table's message says where its row
  /// has nothing to say.
  constexpr Message() : texts{} {}

  template <typename... Texts,
            typename = std::enable_if_t<
                (std::is_convertible_v<Texts, const char*> && ...)>>
  constexpr Message(Texts... in) : texts{in...} {
    static_assert(sizeof...(Texts) == kLanguageCount,
                  "a message has one text per language");
    for (const char* other : texts) {
      if (!texts_agree(texts[0], other)) message_texts_disagree();
    }
  }
};

/// A text that gives a count as {1}: one for the counts the language says
/// in the singular (its row's plural rule), other for the rest.
struct CountedMessage {
  Message one;
  Message other;
};

/// Whether the message has no text, as a default one.
constexpr bool says_nothing(const Message& message) {
  return message.texts[0] == nullptr;
}

/// The message's text in the language; "" for a message of no text.
constexpr const char* text(Language language, const Message& message) {
  const char* chosen = message.texts[static_cast<size_t>(language)];
  return chosen == nullptr ? "" : chosen;
}

/// The pattern with {1} to {9} replaced by the values, in order. Values are
/// copied as they are, never read as patterns themselves.
std::string fill(std::string_view pattern,
                 std::initializer_list<std::string_view> values);

/// A message chosen and its values for {1} onwards: what the logic that
/// picks words returns, so that the choice is checked apart from any
/// language and rendered in any. No message: nothing to say.
struct Chosen {
  const Message* message = nullptr;
  std::vector<std::string> values;
};

/// The chosen message in the language, with its values; "" for none.
std::string fill(Language language, const Chosen& chosen);

/// The counted message for count, with the count as {1} and the values
/// after it as {2} onwards.
std::string fill_count(Language language, const CountedMessage& message,
                       unsigned long long count,
                       std::initializer_list<std::string_view> more = {});

/// A number written with a point ("-20.5", "0.001") as a reader of the
/// language writes it in prose: with its row's decimal mark. The driver's own
/// lines and the CSV keep their bytes and never pass through here.
std::string number_in_prose(std::string_view number, Language language);

}  // namespace text

#endif  // TEXT_MESSAGE_H_
