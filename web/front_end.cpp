// The browser front end: the page's thread (the process's first) draws frames into the canvas
// when a build tells it of one, takes the page's key events and shows message boxes over the
// canvas. It never waits: the page's thread must come back to the browser for its events.
//
// Supports: the keys by their place (KeyboardEvent.code) and what they type, left and right
// modifiers, the keypad with Num Lock on and off, Pause and Ctrl+Break, Caps Lock and Num Lock
// as the key events report them; full screen in the same five steps as the window, the canvas
// placed by the same rules (scaled by whole factors outside full screen); boxes over
// the canvas; the close on leaving the page; the end and traps shown by the page.
// Does not support: the modifiers' and Scroll Lock's state before the first key event (a page
// learns the keyboard only from its events); the program's path and working directory.
#include "runtime/front_end.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/threading.h>

#include <atomic>
#include <cstdio>

#include "platform/platform.h"
#include "present/full_screen.h"
#include "runtime/box_queue.h"
#include "web/box.h"
#include "web/canvas.h"
#include "web/web_keys.h"

namespace {

keys_down held;
int64_t drawn_number = 0;  // the number of the frame the canvas shows

// The lock state of the last key event, which the housekeeping thread reads.
std::atomic<bool> caps_lock_on{false}, num_lock_on{false};

// The page's script keeps the lock state of the last key event (KeyboardEvent's
// getModifierState, which html5.h does not hand on): bit 0 Caps Lock, bit 1 Num Lock.
void note_lock_state() {
  const int locks = EM_ASM_INT({ return Module.gloamLocks | 0; });
  caps_lock_on = (locks & 1) != 0;
  num_lock_on = (locks & 2) != 0;
}

// The page's full-screen mode as the presentation core has it: the page goes in or out of full
// screen and lays the canvas out again, asking gloam_place_canvas where and how smooth. Page's
// thread.
void show_page_mode() {
  EM_ASM({ gloamPage.setMode($0); }, full_screen.mode.load());
}

// Alt+Enter, inside the key's handler, where the browser allows full screen: the page carries
// the step out at once.
void switch_full_screen() {
  fullscreen_switch();
  carry_out_fullscreen_request();
  show_page_mode();
}

bool is_modifier(int32_t code) {
  return code >= key_right_shift && code <= key_left_alt;
}

// The key number of an event for keys_down: the browser's legacy key code, one per key.
uint8_t key_number(const EmscriptenKeyboardEvent* event) {
  return static_cast<uint8_t>(event->keyCode & 0xFF);
}

// The page's thread draws when it is told: a build made a new frame or a box was asked for
// (on another thread, which posts the look to the page's thread, once until it has run), or a
// key ended a pause. Nothing else wakes it, so a still screen costs the page nothing.
std::atomic<bool> look_posted{false};

// The waiting box, and the newest frame when it is newer than the one the canvas shows (the
// canvas keeps its picture otherwise, and during a pause).
void look() {
  look_posted = false;
  show_waiting_box();
  if (front_end::program_paused()) return;
  const front_end::held_frame frame = front_end::take_frame();
  if (!frame.pixels || !frame.is_new) return;
  // After a frame the canvas showed, only the rows in which the two differ are new.
  const row_band rows = frame.rows_since(drawn_number).span();
  drawn_number = frame.number;
  draw_frame(frame.pixels, frame.width, frame.height, rows);
}

// A new frame or a box, on the thread that made it.
void post_look() {
  if (!look_posted.exchange(true)) emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_V, look);
}

EM_BOOL on_key_down(int, const EmscriptenKeyboardEvent* event, void*) {
  note_lock_state();
  // The system's own shortcuts stay the system's.
  if (event->metaKey) return EM_FALSE;
  const int32_t code = dom_key_code(event->code, event->key, event->ctrlKey);
  // A box shown takes every key; those that answer nothing are dropped.
  if (box_shown()) {
    answer_shown_box(code);
    return EM_TRUE;
  }
  if (code == 0) return EM_FALSE;
  if (held.press(key_number(event), code, is_modifier(code))) {
    press_key(code);
    // A key that ended a pause leaves the newest frame to show.
    look();
  }
  // Every key the game takes is kept from the browser: Backspace, Tab, F1, Ctrl+letter.
  return EM_TRUE;
}

EM_BOOL on_key_up(int, const EmscriptenKeyboardEvent* event, void*) {
  note_lock_state();
  const int32_t pressed = held.release(key_number(event));
  if (pressed == 0) return EM_FALSE;
  // A key comes up with what it types at the moment of release (Shift may have come up first).
  const int32_t now = dom_key_code(event->code, event->key, event->ctrlKey);
  release_key(now != 0 ? now : pressed);
  return EM_TRUE;
}

// The page lost the keyboard: the keys held come up here, since their releases go elsewhere.
EM_BOOL on_blur(int, const EmscriptenFocusEvent*, void*) {
  held.release_all([](int32_t code) { release_key(code); });
  return EM_FALSE;
}

}  // namespace

// Calls from the page's script.
extern "C" {

// The page is going away (pagehide): the program ends as when a window is closed.
EMSCRIPTEN_KEEPALIVE void gloam_request_close() {
  request_close();
}

// The browser left full screen by itself (the player pressed Escape or left the page).
EMSCRIPTEN_KEEPALIVE void gloam_left_full_screen() {
  full_screen.request = fullscreen_none;
  full_screen.mode = fullscreen_off;
  show_page_mode();
}

// Where the canvas, a frame of frame_width x frame_height, lies in the page's room for it (the
// stage, room_width x room_height CSS pixels) in the full-screen mode in force: the page sets the
// canvas's place, size and scaling from the answer.
EMSCRIPTEN_KEEPALIVE void gloam_place_canvas(int room_width, int room_height, int frame_width,
                                             int frame_height) {
  if (room_width <= 0 || room_height <= 0 || frame_width <= 0 || frame_height <= 0) return;
  const placement p = place_frame(room_width, room_height, frame_width, frame_height, full_screen.mode.load(),
                                  full_screen.smooth_scaling.load(), window_fit::whole_factor);
  EM_ASM({ gloamPage.placeCanvas($0, $1, $2, $3, $4); }, p.x0, p.y0, p.x1 - p.x0 + 1, p.y1 - p.y0 + 1,
         p.smooth ? 1 : 0);
}

// A worker of the program trapped (the page's thread learns it as an error event): the
// program ends with the critical error's code.
EMSCRIPTEN_KEEPALIVE void gloam_end_after_trap(int code) {
  emscripten_force_exit(code);
}
}

namespace front_end {

const char* usage() {
  return "The Gloamfiend: a short, timed text adventure, in the browser.\n"
         "Type commands at the > prompt (HELP lists them). Alt+Enter switches to full screen,\n"
         "Pause holds the game, leaving the page ends it.\n";
}

// Boxes asked for from now on wait for the page's thread, which shows them once run has
// started: a program may ask for one before then.
void prepare(int, char**) {
  open_boxes();
}

// A page knows the keyboard only from its key events: the lock state of the last one, and no
// modifier down before the first.
key_state query_key_state() {
  key_state state;
  state.caps_lock_on = caps_lock_on.load();
  state.num_lock_on = num_lock_on.load();
  return state;
}

lock_state query_lock_state() {
  return {caps_lock_on.load(), num_lock_on.load()};
}

void run(int, char**) {
  if (!open_canvas()) {
    std::fputs("gloamfiend: this browser gives no WebGL\n", stderr);
    platform::exit_process(1);
  }
  const char* const page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(page, nullptr, EM_FALSE, on_key_down);
  emscripten_set_keyup_callback(page, nullptr, EM_FALSE, on_key_up);
  emscripten_set_blur_callback(page, nullptr, EM_FALSE, on_blur);
  hand_full_screen_to(switch_full_screen);
  tell_of_new_frames(post_look);
  set_box_waker(post_look);
  EM_ASM({ gloamPage.started(); });
  // What was built or asked for before now.
  look();
  // The page's thread goes back to the browser and runs only for events and posted looks from
  // here on; run never returns.
  emscripten_exit_with_live_runtime();
}

}  // namespace front_end
