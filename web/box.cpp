#include "web/box.h"

#include <emscripten/threading.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <optional>

namespace {

// One box at a time; a second asker waits for the first's answer.
std::mutex asking;
// The box asked for, under the lock until the page's thread takes it.
std::mutex lock;
std::optional<pending_box> waiting;
// The answer, 1 + box_answer, 0 while none; the asker sleeps on this word.
std::atomic<uint32_t> answer_word{0};
static_assert(std::atomic<uint32_t>::is_always_lock_free);

}  // namespace

bool take_box(pending_box& box) {
  std::lock_guard hold(lock);
  if (!waiting) return false;
  box = std::move(*waiting);
  waiting.reset();
  return true;
}

void answer_box(front_end::box_answer answer) {
  answer_word = 1 + static_cast<uint32_t>(answer);
  emscripten_futex_wake(&answer_word, INT32_MAX);
}

bool answer_of_key(int32_t code, front_end::box_buttons buttons, front_end::box_answer& answer) {
  const bool yes = code == 'y' || code == 'Y' || code == 13;
  const bool no = code == 'n' || code == 'N' || code == 27;
  if (!yes && !no) return false;
  if (buttons == front_end::box_buttons::ok)
    answer = front_end::box_answer::ok;
  else
    answer = yes ? front_end::box_answer::yes : front_end::box_answer::no;
  return true;
}

namespace front_end {

box_answer message_box(std::string_view caption, std::string_view text, box_buttons buttons) {
  const box_answer refused = buttons == box_buttons::ok ? box_answer::ok : box_answer::no;
  if (emscripten_is_main_browser_thread()) {
    std::fprintf(stderr, "%.*s\n%.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
    return refused;
  }
  std::lock_guard one_at_a_time(asking);
  answer_word = 0;
  {
    std::lock_guard hold(lock);
    waiting = pending_box{std::string(caption), std::string(text), buttons};
  }
  uint32_t given = 0;
  while ((given = answer_word.load()) == 0) emscripten_futex_wait(&answer_word, 0, 1000);
  return static_cast<box_answer>(given - 1);
}

}  // namespace front_end
