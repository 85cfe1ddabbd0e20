/*
 * Copies text into XML one UTF-8 sequence at a time, using the length that sequence() finds to
 * choose between escaping, copying and replacing.
 */
#include "plot/xml_text.h"

namespace plot {
namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the UTF-8 sequence at text[at], or 0 when it is none.
size_t sequence(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  const unsigned char lead = byte(at);
  size_t n;
  unsigned min;
  if (lead < 0x80) return 1;
  // C0 and C1 could only begin overlong forms, and F5 upwards would pass U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    n = 2;
    min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    n = 3;
    min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    n = 4;
    min = 0x10000;
  } else {
    return 0;
  }
  if (at + n > text.size()) return 0;
  // The shift leaves the lead byte's payload bits: for C2 B5, n is 2, the mask is 0x1F, and 0x02
  // followed by 0x35 makes U+00B5.
  unsigned code = lead & (0x7F >> n);
  for (size_t i = 1; i < n; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  // The minimum for each length rejects overlong forms; surrogates, U+FFFE and U+FFFF are not XML
  // characters either.
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
      code == 0xFFFE || code == 0xFFFF) {
    return 0;
  }
  return n;
}

}  // namespace

std::string xml_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const char c = text[at];
    const size_t n = sequence(text, at);
    if (n == 0) {
      out += kReplacement;
      // Only one byte is skipped, so valid text after a broken sequence survives: E2 82 41 becomes
      // two replacements and then "A".
      ++at;
      continue;
    }
    if (n == 1) {
      switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default:
          // XML 1.0 has no control characters but tab, LF and CR.
          if (static_cast<unsigned char>(c) < 0x20 && c != '\t') {
            out += kReplacement;
          } else {
            out += c;
          }
      }
    } else {
      out.append(text.substr(at, n));
    }
    at += n;
  }
  return out;
}

}  // namespace plot
