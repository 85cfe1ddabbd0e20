// The companions speak French or English: one row per language, the user's
// choice, one file per platform, and the rule for a POSIX locale setting.
//
// A language is a row of kLanguages: its code, its plural rule and its
// decimal mark. The choice of a language, the counted texts and the numbers
// in prose walk these rows, and a message holds one text per row, in the
// rows' order; adding a language is a row here and a text in each message.
#ifndef TEXT_LANGUAGE_H_
#define TEXT_LANGUAGE_H_

#include <cstddef>
#include <optional>
#include <string_view>

namespace text {

/// The rows of kLanguages, in their order.
enum class Language { en, fr };

/// Counts said in the singular: 1 in English, 0 and 1 in French.
constexpr bool one_alone(unsigned long long count) { return count == 1; }
constexpr bool zero_and_one(unsigned long long count) { return count <= 1; }

struct LanguageRow {
  Language language;
  const char* code;  // --lang's value and a locale setting's start: "fr"
  unsigned short windows_primary;  // Windows' primary language identifier
  bool (*singular)(unsigned long long count);
  char decimal_mark;  // in prose: 0,5 in French
};

/// The first row is the language of a user whose settings name none.
inline constexpr LanguageRow kLanguages[] = {
    {Language::en, "en", 0x09, one_alone, '.'},
    {Language::fr, "fr", 0x0C, zero_and_one, ','},
};
inline constexpr size_t kLanguageCount =
    sizeof kLanguages / sizeof kLanguages[0];

constexpr bool rows_in_order() {
  for (size_t i = 0; i < kLanguageCount; ++i) {
    if (static_cast<size_t>(kLanguages[i].language) != i) return false;
  }
  return true;
}
static_assert(rows_in_order(), "kLanguages[i] is the row of Language i");

constexpr const LanguageRow& row_of(Language language) {
  return kLanguages[static_cast<size_t>(language)];
}

/// The language a POSIX locale setting asks for: the first of LC_ALL,
/// LC_MESSAGES and LANG that is set and not empty decides; the row whose
/// code it starts with ("fr", "fr_FR.UTF-8", "fr_CA@euro"), the first row
/// for any other setting. Any argument may be nullptr.
Language language_from_locale(const char* lc_all, const char* lc_messages,
                              const char* lang);

/// The language a --lang value names: a row's code; nothing for any other.
std::optional<Language> language_named(std::string_view value);

/// The language as the user's settings say: the locale variables on POSIX,
/// the display language (not the locale of formats) on Windows.
Language user_language();

}  // namespace text

#endif  // TEXT_LANGUAGE_H_
