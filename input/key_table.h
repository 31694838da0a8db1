// The key table: for each key, its PC scan code and what it puts into key_buffer in the
// normal, Shift, Ctrl and Alt states, following the PC BIOS conventions (scan code set 1,
// US layout).
#pragma once

#include <array>
#include <cstdint>
#include <optional>

// One row. A value of 0 puts nothing into key_buffer; 1 to 255 is the pair
// (value, scan); 256 or more is the pair (0, value / 256).
struct key_row {
  uint8_t scan = 0;
  int32_t normal = 0, shift = 0, ctrl = 0, alt = 0;
  bool exists = false;
};

// Rows 0 to 255 are indexed by character code; row 256 + s belongs to the extended key
// with scan code s. Rows that no key fills are empty (exists false, all zero).
constexpr int key_table_rows = 512;
constexpr int key_table_extended = 256;

namespace key_table_detail {

constexpr void put(std::array<key_row, key_table_rows>& table, int row, uint8_t scan, int32_t normal,
                   int32_t shift, int32_t ctrl, int32_t alt) {
  table[row] = key_row{scan, normal, shift, ctrl, alt, true};
}

// Two printable characters of one key: both get themselves in the normal and Shift columns
// and share the scan code, Ctrl and Alt values.
constexpr void put_pair(std::array<key_row, key_table_rows>& table, char plain, char shifted, uint8_t scan,
                        int32_t ctrl, int32_t alt) {
  put(table, plain, scan, plain, plain, ctrl, alt);
  put(table, shifted, scan, shifted, shifted, ctrl, alt);
}

constexpr std::array<key_row, key_table_rows> make_key_table() {
  std::array<key_row, key_table_rows> table{};

  put(table, 8, 0x0E, 8, 8, 0x7F, 0x0E00);    // Backspace
  put(table, 9, 0x0F, 9, 0x0F00, 0x9400, 0);  // Tab
  put(table, 13, 0x1C, 13, 13, 0x0A, 0);      // Enter
  put(table, 27, 0x01, 27, 27, 27, 0);        // Escape
  put(table, 32, 0x39, 32, 32, 32, 0);        // Space

  put_pair(table, '1', '!', 0x02, 0, 0x7800);
  put_pair(table, '2', '@', 0x03, 0x0300, 0x7900);
  put_pair(table, '3', '#', 0x04, 0, 0x7A00);
  put_pair(table, '4', '$', 0x05, 0, 0x7B00);
  put_pair(table, '5', '%', 0x06, 0, 0x7C00);
  put_pair(table, '6', '^', 0x07, 0x1E, 0x7D00);
  put_pair(table, '7', '&', 0x08, 0, 0x7E00);
  put_pair(table, '8', '*', 0x09, 0, 0x7F00);
  put_pair(table, '9', '(', 0x0A, 0, 0x8000);
  put_pair(table, '0', ')', 0x0B, 0, 0x8100);
  put_pair(table, '-', '_', 0x0C, 0x1F, 0x8200);
  put_pair(table, '=', '+', 0x0D, 0, 0x8300);
  put_pair(table, '[', '{', 0x1A, 0x1B, 0x1A00);
  put_pair(table, ']', '}', 0x1B, 0x1D, 0x1B00);
  put_pair(table, '\\', '|', 0x2B, 0x1C, 0x2B00);
  put_pair(table, ';', ':', 0x27, 0, 0x2700);
  put_pair(table, '\'', '"', 0x28, 0, 0x2800);
  put_pair(table, '`', '~', 0x29, 0, 0x2900);
  put_pair(table, ',', '<', 0x33, 0, 0x3300);
  put_pair(table, '.', '>', 0x34, 0, 0x3400);
  put_pair(table, '/', '?', 0x35, 0, 0x3500);

  // Letters a to z: Ctrl gives the place in the alphabet, Alt the scan code times 256.
  constexpr uint8_t letter_scan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                       0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                       0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  for (int i = 0; i < 26; ++i) {
    const uint8_t scan = letter_scan[i];
    put(table, 'a' + i, scan, 'a' + i, 'a' + i, i + 1, scan * 256);
    put(table, 'A' + i, scan, 'A' + i, 'A' + i, i + 1, scan * 256);
  }

  // Extended keys: F1 to F10 step by one scan code in every column.
  for (int i = 0; i < 10; ++i) {
    const int scan = 0x3B + i;
    put(table, key_table_extended + scan, scan, scan * 256, (0x54 + i) * 256, (0x5E + i) * 256,
        (0x68 + i) * 256);
  }
  put(table, key_table_extended + 0x85, 0x85, 0x8500, 0x8500, 0x8900, 0x8B00);  // F11
  put(table, key_table_extended + 0x86, 0x86, 0x8600, 0x8600, 0x8A00, 0x8C00);  // F12
  // The editing and arrow keys: normal and Shift alike.
  struct editing_key {
    uint8_t scan;
    int32_t ctrl, alt;
  };
  constexpr editing_key editing[] = {
      {0x47, 0x7700, 0x9700},  // Home
      {0x48, 0x8D00, 0x9800},  // Up
      {0x49, 0x8400, 0x9900},  // Page Up
      {0x4B, 0x7300, 0x9B00},  // Left
      {0x4D, 0x7400, 0x9D00},  // Right
      {0x4F, 0x7500, 0x9F00},  // End
      {0x50, 0x9100, 0xA000},  // Down
      {0x51, 0x7600, 0xA100},  // Page Down
      {0x52, 0x9200, 0xA200},  // Insert
      {0x53, 0x9300, 0xA300},  // Delete
  };
  for (const editing_key& key : editing) {
    put(table, key_table_extended + key.scan, key.scan, key.scan * 256, key.scan * 256, key.ctrl, key.alt);
  }
  return table;
}

}  // namespace key_table_detail

inline constexpr std::array<key_row, key_table_rows> key_table = key_table_detail::make_key_table();

// A (character, scan code) pair of key_buffer.
struct key_pair {
  uint8_t character = 0;
  uint8_t scan = 0;
  friend bool operator==(const key_pair&, const key_pair&) = default;
};

// Which modifiers are held while a key goes down.
struct key_modifiers {
  bool shift = false, ctrl = false, alt = false;
};

// The key_buffer pair of a key_hit_code pressed with the given modifiers, or none. Alt beats
// Ctrl beats Shift.
std::optional<key_pair> key_buffer_pair(int32_t code, key_modifiers held);
