// Reads a capture of the page's canvas back as the game's text, with the project's screen
// decoder: run under node by the browser tests.
//
//   canvas_reader <capture file> <width> <height>
//
// The capture is width x height pixels of 3 bytes (red, green, blue). Prints one line per text
// row: its characters as UTF-8, a tab, its 80 foreground colours and a tab, its 80 background
// colours (each colour one hex digit, '?' for a colour outside the palette).
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "screen/pages.h"
#include "tests/support/screen_decoder.h"

namespace {

void put_utf8(char32_t c) {
  if (c < 0x80) {
    std::putchar(static_cast<int>(c));
  } else if (c < 0x800) {
    std::putchar(static_cast<int>(0xC0 | (c >> 6)));
    std::putchar(static_cast<int>(0x80 | (c & 0x3F)));
  } else {
    std::putchar(static_cast<int>(0xE0 | (c >> 12)));
    std::putchar(static_cast<int>(0x80 | ((c >> 6) & 0x3F)));
    std::putchar(static_cast<int>(0x80 | (c & 0x3F)));
  }
}

char colour_digit(uint8_t colour) {
  return colour < 16 ? "0123456789abcdef"[colour] : '?';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fputs("usage: canvas_reader <capture file> <width> <height>\n", stderr);
    return 2;
  }
  const int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  FILE* file = std::fopen(argv[1], "rb");
  if (!file || std::fread(rgb.data(), 1, rgb.size(), file) != rgb.size()) {
    std::fprintf(stderr, "canvas_reader: cannot read %s\n", argv[1]);
    return 1;
  }
  std::fclose(file);
  const screen_grid grid = decode_rgb(rgb.data(), width, height, master_palette.data());
  for (int row = 1; row <= grid.rows; ++row) {
    for (int column = 1; column <= grid.columns; ++column) put_utf8(cp437_unicode(grid.at(row, column).ch));
    std::putchar('\t');
    for (int column = 1; column <= grid.columns; ++column)
      std::putchar(colour_digit(grid.at(row, column).fg));
    std::putchar('\t');
    for (int column = 1; column <= grid.columns; ++column)
      std::putchar(colour_digit(grid.at(row, column).bg));
    std::putchar('\n');
  }
  return 0;
}
