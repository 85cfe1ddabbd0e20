// What the integer and real analog input channels share: the rows of their
// tables, the cell lookup, and the one fresh reading a value operation takes.
#ifndef CHANNELS_CHANNEL_TABLE_H_
#define CHANNELS_CHANNEL_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <optional>

#include "meter/range_codes.h"
#include "meter/reply_decoder.h"

namespace channels {

/// One row of a channel table: a range code and its cell on each channel.
template <typename Cell, int kChannels>
struct ChannelRow {
  meter::RangeCode code;
  Cell channel[kChannels];
};

constexpr bool is_channel(int32_t channel, int channels) {
  return channel >= 0 && channel < channels;
}

/// The cell (code, channel) of a table; empty for a code without a row or a
/// channel the table does not serve.
template <typename Cell, int kChannels, size_t kRows>
constexpr Cell find_cell(const ChannelRow<Cell, kChannels> (&table)[kRows],
                         meter::RangeCode code, int32_t channel, Cell empty) {
  if (!is_channel(channel, kChannels)) return empty;
  for (const auto& row : table) {
    if (row.code == code) return row.channel[channel];
  }
  return empty;
}

/// Whether every cell of a value table is a scale with a formula row.
template <typename Scale, int kChannels, size_t kRows>
constexpr bool every_cell_has_a_formula(
    const ChannelRow<Scale, kChannels> (&table)[kRows], size_t scales) {
  for (const auto& row : table) {
    for (const Scale cell : row.channel) {
      if (static_cast<size_t>(cell) >= scales) return false;
    }
  }
  return true;
}

/// Takes one reading; the range code comes from the reply's second byte.
/// Nothing when the reply was too short to decode: answering from the
/// reading state then would print a value the meter never sent.
std::optional<meter::Reading> take_reading();

}  // namespace channels

#endif  // CHANNELS_CHANNEL_TABLE_H_
