// The companions speak French or English: the user's choice, one file per
// platform, and the rule for a POSIX locale setting.
#ifndef TEXT_LANGUAGE_H_
#define TEXT_LANGUAGE_H_

#include <optional>
#include <string_view>

namespace text {

enum class Language { en, fr };

/// The language a POSIX locale setting asks for: the first of LC_ALL,
/// LC_MESSAGES and LANG that is set and not empty decides; French when it
/// names French ("fr", "fr_FR.UTF-8", "fr_CA@euro"), English otherwise.
/// Any argument may be nullptr.
Language language_from_locale(const char* lc_all, const char* lc_messages,
                              const char* lang);

/// The language a --lang value names: "fr" or "en"; nothing for any other.
std::optional<Language> language_named(std::string_view value);

/// French or English, as the user's settings say: the locale variables on
/// POSIX, the display language (not the locale of formats) on Windows.
Language user_language();

}  // namespace text

#endif  // TEXT_LANGUAGE_H_
