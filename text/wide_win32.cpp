// The UTF-8 code page's conversions. Without MB_ERR_INVALID_CHARS and
// WC_ERR_INVALID_CHARS they put U+FFFD in place of what they cannot read.
#include <windows.h>

#include <climits>

#include "text/wide.h"

namespace text {

std::u16string utf16_from_utf8(std::string_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int size = static_cast<int>(text.size());
  // Both calls return the code units written, or needed; 0 on failure.
  const int needed =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  if (needed <= 0) return {};
  std::u16string wide(static_cast<size_t>(needed), u'\0');
  const int written =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), size,
                          reinterpret_cast<wchar_t*>(&wide[0]), needed);
  wide.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return wide;
}

std::string utf8_from_utf16(std::u16string_view text) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
  const int size = static_cast<int>(text.size());
  // Both calls return the bytes written, or needed; 0 on failure.
  const int needed =
      WideCharToMultiByte(CP_UTF8, 0, wide, size, nullptr, 0, nullptr, nullptr);
  if (needed <= 0) return {};
  std::string narrow(static_cast<size_t>(needed), '\0');
  const int written = WideCharToMultiByte(CP_UTF8, 0, wide, size, &narrow[0],
                                          needed, nullptr, nullptr);
  narrow.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return narrow;
}

}  // namespace text
