// Message boxes on the page: the box queue's boxes (runtime/box_queue.h), shown by the page's
// thread as an overlay over the canvas and answered by a button or a key. The asker, a worker,
// sleeps on the queue's condition variable (a futex wait in the browser, woken within
// microseconds); the page's thread only looks and answers and never waits, since it must come
// back to the browser for the clicks and keys that answer.
#include "web/box.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <cstdio>

#include "runtime/box_queue.h"
#include "runtime/front_end.h"

namespace {
bool shown = false;
}  // namespace

void open_boxes() {
  boxes_ready(true);
}

void show_waiting_box() {
  pending_box box;
  if (shown || !box_waiting(box)) return;
  shown = true;
  EM_ASM({ gloamPage.showBox(UTF8ToString($0), UTF8ToString($1), $2); }, box.caption.c_str(),
         box.text.c_str(), box.buttons == front_end::box_buttons::yes_no ? 1 : 0);
}

bool box_shown() {
  return shown;
}

bool answer_shown_box(int32_t code) {
  if (!shown || !answer_box(code)) return false;
  shown = false;
  EM_ASM({ gloamPage.hideBox(); });
  return true;
}

// A click on a button of the box shown: 0 ok, 1 yes, 2 no.
extern "C" EMSCRIPTEN_KEEPALIVE void gloam_answer_box(int answer) {
  answer_shown_box(answer == 2 ? 'n' : 'y');
}

namespace front_end {

box_answer message_box(std::string_view caption, std::string_view text, box_buttons buttons) {
  // The page's thread would wait for an answer only it can give: its box goes to the console.
  if (emscripten_is_main_browser_thread()) {
    std::fprintf(stderr, "%.*s\n%.*s\n", static_cast<int>(caption.size()), caption.data(),
                 static_cast<int>(text.size()), text.data());
    return buttons == box_buttons::ok ? box_answer::ok : box_answer::no;
  }
  return ask_queued_box(caption, text, buttons);
}

}  // namespace front_end
