// The box queue. Every value here is shared between the asking threads and the front end's
// loop: the two settings are atomic, the box and its answer are guarded by lock.
#include "runtime/box_queue.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <optional>

namespace {

std::atomic<bool> shown_by_front_end{false};
std::atomic<void (*)()> waker{nullptr};

// One box at a time; a second asker waits for the first's answer.
std::mutex asking;
// The box and its answer, under the lock; the asker waits on answered.
std::mutex lock;
std::condition_variable answered;
std::optional<pending_box> waiting;
std::optional<front_end::box_answer> answer;

}  // namespace

void boxes_ready(bool ready) {
  shown_by_front_end = ready;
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

front_end::box_answer ask_queued_box(std::string_view caption, std::string_view text,
                                     front_end::box_buttons buttons) {
  using front_end::box_answer;
  const box_answer refused = buttons == front_end::box_buttons::ok ? box_answer::ok : box_answer::no;
  if (!shown_by_front_end.load()) {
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
