// Outside text (a port name from the environment, a symlink's name, a
// process name, a value from the command line) as it may be shown: any
// process can put terminal controls or line ends in it.
#ifndef TEXT_VISIBLE_H_
#define TEXT_VISIBLE_H_

#include <string>
#include <string_view>

namespace text {

/// The text with every control byte escaped as \xNN: C0 (newline, ESC...),
/// DEL, each byte of a C1 control (U+0080 to U+009F in UTF-8) and every
/// byte that is not part of valid UTF-8, which some terminals take for a
/// C1 control. Everything else, backslashes included, is left as it is.
std::string visible(std::string_view outside);

/// The text as one word that a POSIX shell reads back as it is, for advice
/// a person pastes: as it is when it holds only safe characters
/// (/dev/ttyUSB0), else in single quotes ('/tmp/my meter'), else, when it
/// holds control bytes, in $'...' with each of them as \xNN, so that the
/// line stays one line.
std::string shell_quoted(std::string_view outside);

}  // namespace text

#endif  // TEXT_VISIBLE_H_
