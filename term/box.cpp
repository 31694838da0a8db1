// Message boxes in the terminal: the box queue's boxes, drawn over the game.
#include "term/box.h"

#include <algorithm>
#include <vector>

#include "runtime/front_end.h"
#include "term/terminal.h"

namespace {

// Always gives at least one line: empty text yields one empty line, and "a\n" yields "a" and an
// empty one.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

}  // namespace

void draw_box(const pending_box& box, int rows) {
  const std::vector<std::string> lines = lines_of(box.text);
  const std::string buttons = box.buttons == front_end::box_buttons::ok ? "[ OK ]" : "[ Yes ]   [ No ]";
  size_t inner = std::max(box.caption.size() + 2, buttons.size());
  for (const std::string& line : lines) inner = std::max(inner, line.size());
  // Padding of 4, capped so that the box with its two edges takes at most 78 of the 80 columns.
  // Yes/No buttons alone are 16 wide: inner is 20 and left is (80 - 20 - 2) / 2 = 29.
  inner = std::min<size_t>(inner + 4, 76);
  // The 4 are the top edge, the blank row, the buttons and the bottom edge.
  const int height = static_cast<int>(lines.size()) + 4;
  const int top = (std::min(rows, 30) - height) / 2, left = static_cast<int>((80 - inner - 2) / 2);
  // White on blue with a line frame in code page 437 characters.
  constexpr uint8_t fg = 15, bg = 1;
  auto row_of = [&](char edge_left, char fill, char edge_right) {
    return std::string(1, edge_left) + std::string(inner, fill) + std::string(1, edge_right);
  };
  auto centred = [&](const std::string& text) {
    // Cutting to inner first keeps the unsigned subtractions below from wrapping; an odd leftover
    // space goes to the right.
    const std::string shown = text.substr(0, inner);
    const size_t before = (inner - shown.size()) / 2;
    return "\xB3" + std::string(before, ' ') + shown + std::string(inner - before - shown.size(), ' ') +
           "\xB3";
  };
  std::string top_edge = row_of('\xDA', '\xC4', '\xBF');
  const std::string title = " " + box.caption.substr(0, inner - 2) + " ";
  // The title is at most inner long and replaces as many fill characters, so the edge keeps its
  // length and both corners. With inner 20 and a caption of 4, the 6 characters start at 1 + 7 =
  // 8.
  top_edge.replace(1 + (inner - title.size()) / 2, title.size(), title);
  put_text(top, left, top_edge, fg, bg);
  int row = top + 1;
  for (const std::string& line : lines) put_text(row++, left, centred(line), fg, bg);
  put_text(row++, left, centred(""), fg, bg);
  put_text(row++, left, centred(buttons), fg, bg);
  put_text(row, left, row_of('\xC0', '\xC4', '\xD9'), fg, bg);
}

namespace front_end {

box_answer message_box(std::string_view caption, std::string_view text, box_buttons buttons) {
  return ask_queued_box(caption, text, buttons);
}

}  // namespace front_end
