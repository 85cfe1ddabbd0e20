#include "text/visible.h"

#include "text/encoding.h"

namespace text {
namespace {

// Calls show(piece, control) for each character of the text in turn; a
// control is a C0 or DEL byte, a C1 character, or a byte that is not part
// of valid UTF-8.
template <typename Show>
void each_character(std::string_view text, Show show) {
  while (!text.empty()) {
    const unsigned char lead = static_cast<unsigned char>(text[0]);
    const size_t length = utf8_start(text).length;
    // C1 controls are the two-byte sequences C2 80 to C2 9F.
    const bool control = length == 0 ||
                         (length == 1 && (lead < 0x20 || lead == 0x7F)) ||
                         (length == 2 && lead == 0xC2 &&
                          static_cast<unsigned char>(text[1]) <= 0x9F);
    const size_t taken = length == 0 ? 1 : length;
    show(text.substr(0, taken), control);
    text.remove_prefix(taken);
  }
}

void escape(std::string& out, std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (const char c : bytes) {
    const unsigned char byte = static_cast<unsigned char>(c);
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
  }
}

// Letters, digits and the punctuation no shell gives a meaning to in a
// word.
bool is_safe(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '/' || c == '.' || c == '_' ||
         c == '-' || c == ':' || c == '+' || c == ',' || c == '@' || c == '%';
}

}  // namespace

std::string visible(std::string_view outside) {
  std::string out;
  out.reserve(outside.size());
  each_character(outside, [&](std::string_view piece, bool control) {
    if (control) {
      escape(out, piece);
    } else {
      out += piece;
    }
  });
  return out;
}

std::string shell_quoted(std::string_view outside) {
  bool safe = !outside.empty(), control = false;
  for (const char c : outside) safe = safe && is_safe(c);
  if (safe) return std::string(outside);
  each_character(outside,
                 [&](std::string_view, bool is) { control = control || is; });
  std::string quoted;
  if (!control) {
    quoted = "'";
    for (const char c : outside) {
      // A quote ends the quoting, comes escaped, and the quoting goes on.
      quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
  }
  // Inside $'...' a backslash and a quote are escaped too.
  quoted = "$'";
  each_character(outside, [&](std::string_view piece, bool is) {
    if (is) {
      escape(quoted, piece);
    } else if (piece == "\\" || piece == "'") {
      quoted += '\\';
      quoted += piece;
    } else {
      quoted += piece;
    }
  });
  return quoted + "'";
}

}  // namespace text
