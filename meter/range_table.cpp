/*
 * Finds a code's row by linear scan; the other lookups go through find_range and turn its nullptr
 * into false or an empty string.
 */
#include "meter/range_table.h"

namespace meter {

const RangeRow* find_range(RangeCode code) {
  for (const RangeRow& row : kRangeTable) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

bool is_meter_range(RangeCode code) {
  const RangeRow* row = find_range(code);
  // Code 67 has a row, so finding one is not enough.
  return row != nullptr && row->function != Function::none;
}

const char* display_unit(RangeCode code) {
  const RangeRow* row = find_range(code);
  return row != nullptr ? row->unit : "";
}

const char* value_unit(RangeCode code) {
  const RangeRow* row = find_range(code);
  return row != nullptr ? row->value_unit : "";
}

}  // namespace meter
