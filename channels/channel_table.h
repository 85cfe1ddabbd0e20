// What the integer and real analog input channels share: the row lookup of
// their tables and the one fresh reading a value operation takes.
#ifndef CHANNELS_CHANNEL_TABLE_H_
#define CHANNELS_CHANNEL_TABLE_H_

#include <cstddef>
#include <optional>

#include "meter/range_codes.h"
#include "meter/reply_decoder.h"

namespace channels {

/// The row keyed by this range code; nullptr for a code without a row.
template <typename Row, size_t kRows>
constexpr const Row* find_row(const Row (&table)[kRows],
                              meter::RangeCode code) {
  for (const Row& row : table) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

/// Takes one reading; the range code comes from the reply's second byte.
/// Nothing when the reply was too short to decode: answering from the
/// reading state then would print a value the meter never sent.
std::optional<meter::Reading> take_reading();

}  // namespace channels

#endif  // CHANNELS_CHANNEL_TABLE_H_
