// The line mode text, read as BuildCommDCBA reads its key form:
// "baud=9600 parity=n data=8 stop=1", keys in any order, each optional.
#ifndef UCOMMW32_MODE_TEXT_H_
#define UCOMMW32_MODE_TEXT_H_

#include <cstdint>
#include <optional>
#include <string_view>

namespace ucommw32 {

enum class Parity { none, even, odd, mark, space };
enum class StopBits { one, one_and_half, two };

/// What the text names; a field it does not name stays as the port has it.
struct LineMode {
  std::optional<uint32_t> baud;
  std::optional<Parity> parity;
  std::optional<int> data_bits;  // 5 to 8
  std::optional<StopBits> stop_bits;
};

/// Nothing when the text cannot be read: the port then keeps its settings.
std::optional<LineMode> parse_mode_text(std::string_view text);

}  // namespace ucommw32

#endif  // UCOMMW32_MODE_TEXT_H_
