#include "term/box.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>
#include <vector>

#include "term/terminal.h"

namespace {

std::atomic<bool> drawn_in_terminal{false};
std::atomic<void (*)()> waker{nullptr};

// One box at a time; a second asker waits for the first's answer.
std::mutex asking;
// The box and its answer, under the lock; the asker waits on answered.
std::mutex lock;
std::condition_variable answered;
std::optional<pending_box> waiting;
std::optional<front_end::box_answer> answer;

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

void boxes_ready(bool ready) {
  drawn_in_terminal = ready;
}

void set_box_waker(void (*wake)()) {
  waker = wake;
}

bool box_waiting(pending_box& box) {
  std::lock_guard hold(lock);
  if (!waiting || answer) return false;
  box = *waiting;
  return true;
}

bool answer_box(int character) {
  std::lock_guard hold(lock);
  if (!waiting || answer) return false;
  const bool yes = character == 'y' || character == 'Y' || character == 13 || character == 10;
  const bool no = character == 'n' || character == 'N' || character == 27;
  if (!yes && !no) return false;
  if (waiting->buttons == front_end::box_buttons::ok)
    answer = front_end::box_answer::ok;
  else
    answer = yes ? front_end::box_answer::yes : front_end::box_answer::no;
  answered.notify_all();
  return true;
}

void draw_box(const pending_box& box, int rows) {
  const std::vector<std::string> lines = lines_of(box.text);
  const std::string buttons = box.buttons == front_end::box_buttons::ok ? "[ OK ]" : "[ Yes ]   [ No ]";
  size_t inner = std::max(box.caption.size() + 2, buttons.size());
  for (const std::string& line : lines) inner = std::max(inner, line.size());
  inner = std::min<size_t>(inner + 4, 76);
  const int height = static_cast<int>(lines.size()) + 4;
  const int top = (std::min(rows, 30) - height) / 2, left = static_cast<int>((80 - inner - 2) / 2);
  // White on blue with a line frame in code page 437 characters.
  constexpr uint8_t fg = 15, bg = 1;
  auto row_of = [&](char edge_left, char fill, char edge_right) {
    return std::string(1, edge_left) + std::string(inner, fill) + std::string(1, edge_right);
  };
  auto centred = [&](const std::string& text) {
    const std::string shown = text.substr(0, inner);
    const size_t before = (inner - shown.size()) / 2;
    return "\xB3" + std::string(before, ' ') + shown + std::string(inner - before - shown.size(), ' ') +
           "\xB3";
  };
  std::string top_edge = row_of('\xDA', '\xC4', '\xBF');
  const std::string title = " " + box.caption.substr(0, inner - 2) + " ";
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
  const box_answer refused = buttons == box_buttons::ok ? box_answer::ok : box_answer::no;
  if (!drawn_in_terminal.load()) {
    std::fprintf(stderr, "%.*s\n%.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
    return refused;
  }
  std::lock_guard one_at_a_time(asking);
  std::unique_lock hold(lock);
  waiting = pending_box{std::string(caption), std::string(text), buttons};
  answer.reset();
  if (auto wake = waker.load()) wake();
  answered.wait(hold, [] { return answer.has_value(); });
  const box_answer given = *answer;
  waiting.reset();
  answer.reset();
  return given;
}

}  // namespace front_end
