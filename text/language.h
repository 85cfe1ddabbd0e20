// The companions speak French or English.
#ifndef TEXT_LANGUAGE_H_
#define TEXT_LANGUAGE_H_

namespace text {

enum class Language { en, fr };

/// The language a POSIX locale setting asks for: the first of LC_ALL,
/// LC_MESSAGES and LANG that is set and not empty decides; French when it
/// names French ("fr", "fr_FR.UTF-8", "fr_CA@euro"), English otherwise.
/// Any argument may be nullptr.
Language language_from_locale(const char* lc_all, const char* lc_messages,
                              const char* lang);

}  // namespace text

#endif  // TEXT_LANGUAGE_H_
