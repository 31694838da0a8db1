/*
 * Walks a capture from start to end, keeping a write position and the current colours. A line feed
 * moves to the next row, an SGR sequence changes the colours, other ESC[ sequences are skipped,
 * and the rest is decoded as UTF-8, one cell per character. The grid starts out blank and the walk
 * stops after its last row, so a capture of another size still gives a full grid.
 */
#include "tests/support/pane_decoder.h"

#include <map>
#include <sstream>
#include <vector>

namespace {

// The ANSI colour numbers (red 1, blue 4) as VGA indices (blue 1, red 4).
constexpr uint8_t vga_of_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

uint8_t from_unicode(char32_t u) {
  static const auto table = [] {
    std::map<char32_t, uint8_t> made;
    // Runs downwards so that when several codes share a character, the lowest code, written last,
    // wins.
    for (int code = 255; code >= 1; --code)
      made[cp437_to_unicode(static_cast<uint8_t>(code))] = static_cast<uint8_t>(code);
    made[U' '] = ' ';
    return made;
  }();
  const auto found = table.find(u);
  return found == table.end() ? unreadable_char : found->second;
}

struct sgr_state {
  int fg = -1, bg = -1;  // terminal colour 0-15, or -1 for the default
  bool bold = false;

  void apply(const std::vector<int>& params) {
    for (size_t i = 0; i < params.size(); ++i) {
      const int p = params[i];
      if (p == 0) {
        *this = {};
      } else if (p == 1) {
        bold = true;
      } else if (p == 22) {
        bold = false;
      } else if (p >= 30 && p <= 37) {
        fg = p - 30;
      } else if (p >= 90 && p <= 97) {
        fg = p - 90 + 8;
      } else if (p == 39) {
        fg = -1;
      } else if (p >= 40 && p <= 47) {
        bg = p - 40;
      } else if (p >= 100 && p <= 107) {
        bg = p - 100 + 8;
      } else if (p == 49) {
        bg = -1;
      } else if ((p == 38 || p == 48) && i + 2 < params.size() && params[i + 1] == 5) {
        // An index of 16 or more becomes -2, which vga turns into unknown_color like the default's
        // -1.
        const int n = params[i + 2];
        (p == 38 ? fg : bg) = n < 16 ? n : -2;
        i += 2;
      }
    }
  }

  static uint8_t vga(int colour, bool brighter) {
    if (colour < 0) return unknown_color;
    // Maps the low three bits and keeps the bright bit: colour 9 gives 4 | 8 = 12, as does colour
    // 1 with bold.
    const uint8_t index = static_cast<uint8_t>(vga_of_ansi[colour & 7] | (colour & 8));
    return brighter ? static_cast<uint8_t>(index | 8) : index;
  }
  screen_cell cell(uint8_t ch) const { return {ch, vga(fg, bold), vga(bg, false)}; }
};

// Decodes one UTF-8 character at text[i], moving i past it.
char32_t next_utf8(const std::string& text, size_t& i) {
  // Reads 0 past the end, so a character cut off there causes no access outside the text.
  const auto byte = [&](size_t at) { return static_cast<unsigned char>(at < text.size() ? text[at] : 0); };
  const unsigned char first = byte(i);
  int length = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
  // Keeps the lead byte's bits below its length marker: 0xE2 has length 3, so the mask is 0xFF >>
  // 4 and leaves 2.
  char32_t u = length == 1 ? first : first & (0xFF >> (length + 1));
  for (int k = 1; k < length; ++k) u = (u << 6) | (byte(i + static_cast<size_t>(k)) & 0x3F);
  i += static_cast<size_t>(length);
  return u;
}

}  // namespace

screen_grid decode_pane(const std::string& capture, int rows, int columns) {
  screen_grid grid{rows, columns, {}};
  grid.cells.assign(static_cast<size_t>(rows) * static_cast<size_t>(columns),
                    {' ', unknown_color, unknown_color});
  sgr_state state;
  int row = 0, column = 0;
  for (size_t i = 0; i < capture.size() && row < rows;) {
    const char c = capture[i];
    if (c == '\n') {
      ++row;
      column = 0;
      ++i;
    } else if (c == '\x1b' && i + 1 < capture.size() && capture[i + 1] == '[') {
      size_t end = i + 2;
      while (end < capture.size() && !(capture[end] >= 0x40 && capture[end] <= 0x7E)) ++end;
      if (end < capture.size() && capture[end] == 'm') {
        std::vector<int> params;
        std::stringstream fields(capture.substr(i + 2, end - i - 2));
        std::string field;
        while (std::getline(fields, field, ';')) params.push_back(field.empty() ? 0 : std::stoi(field));
        // A bare ESC[m has no parameters and means a reset, as 0 does.
        if (params.empty()) params.push_back(0);
        state.apply(params);
      }
      // For a sequence without a final byte this passes the end and so stops the loop.
      i = end + 1;
    } else {
      const char32_t u = next_utf8(capture, i);
      if (column < columns) {
        grid.cells[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)] =
            state.cell(from_unicode(u));
      }
      ++column;
    }
  }
  return grid;
}
