#include "input/key_table.h"

#include "input/keyboard.h"

namespace {

// The pair that one table value stands for in a row with the given scan code.
std::optional<key_pair> pair_of_value(int32_t value, uint8_t scan) {
  if (value == 0) return std::nullopt;
  if (value < 256) return key_pair{static_cast<uint8_t>(value), scan};
  return key_pair{0, static_cast<uint8_t>(value / 256)};
}

std::optional<key_pair> pair_of_row(const key_row& row, key_modifiers held) {
  int32_t value = row.normal;
  if (held.shift) value = row.shift;
  if (held.ctrl) value = row.ctrl;
  if (held.alt) value = row.alt;
  return pair_of_value(value, row.scan);
}

}  // namespace

std::optional<key_pair> key_buffer_pair(int32_t code, key_modifiers held) {
  if (code == key_code_zero_char) return key_pair{0, 0};
  if (code >= 1 && code <= 255) {
    const key_row& row = key_table[code];
    // A character no key of the table makes goes in as it is, whatever the modifiers.
    if (row.scan == 0) return key_pair{static_cast<uint8_t>(code), 0};
    return pair_of_row(row, held);
  }
  if (code >= 256 && code <= 65535) {
    const int scan = code / 256;
    const key_row& row = key_table[key_table_extended + scan];
    if (!row.exists) return key_pair{0, static_cast<uint8_t>(scan)};
    return pair_of_row(row, held);
  }
  return std::nullopt;
}
