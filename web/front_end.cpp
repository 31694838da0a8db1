// The browser front end: the page's thread (the process's first) draws frames into the canvas
// when a build tells it of one, takes the page's key events and shows message boxes over the
// canvas. It never waits: the page's thread must come back to the browser for its events.
//
// Supports: the keys by their place (KeyboardEvent.code) and what they type, left and right
// modifiers, the keypad with Num Lock on and off, Pause and Ctrl+Break, Caps Lock and Num Lock
// as the key events report them; text that a soft keyboard, dictation or an input method types
// into the page's text field, as the keys that type it; the page's bar of the keys a phone
// lacks (Enter, Pause, Ctrl+Break, full screen) and the time left (also F2); the screen's
// text for assistive technology, its settled screens announced, and the transcript the page
// saves (web/reader); the text field with the focus, holding the typed line, which a screen
// reader echoes; full screen in the same five steps as the window, the canvas placed by the
// same rules (in any viewport: whole factors of the device's pixels from 1x up, smooth below);
// boxes over the canvas, taking the focus; the close on leaving the page; the end and traps
// shown by the page.
// Does not support: the modifiers' and Scroll Lock's state before the first key event (a page
// learns the keyboard only from its events); the program's path and working directory.
#include "runtime/front_end.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <emscripten/threading.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"
#include "present/full_screen.h"
#include "runtime/box_queue.h"
#include "web/box.h"
#include "web/canvas.h"
#include "web/field_edit.h"
#include "web/reader.h"
#include "web/web_keys.h"

namespace {

keys_down held;
int64_t drawn_number = 0;  // the number of the frame the canvas shows

// The page's text field as its text was last typed into the game: a soft keyboard's next change
// of it is typed as the keys that make the difference (field_edit). A key event that the
// browser types into the field changes it first, so the field's input event that follows
// types nothing again.
std::string field_text;

// The lock state of the last key event, which the housekeeping thread reads.
std::atomic<bool> caps_lock_on{false}, num_lock_on{false};

// The page's script keeps the lock state of the last key event (KeyboardEvent's
// getModifierState, which html5.h does not hand on): bit 0 Caps Lock, bit 1 Num Lock. A change
// is queued at once, also when the key that made it gives no code (Caps Lock's own).
void note_lock_state() {
  const int locks = EM_ASM_INT({ return Module.gloamLocks | 0; });
  const bool caps = (locks & 1) != 0, num = (locks & 2) != 0;
  const bool caps_changed = caps_lock_on.exchange(caps) != caps;
  const bool num_changed = num_lock_on.exchange(num) != num;
  if (caps_changed || num_changed) lock_keys_changed();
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

// The waiting box, the pause on the page's bar, and the newest frame when it is newer than the
// one the canvas shows (the canvas keeps its picture otherwise, and during a pause).
void look() {
  look_posted = false;
  show_waiting_box();
  static int paused_shown = -1;
  const bool paused = front_end::program_paused();
  if (paused != (paused_shown == 1)) {
    paused_shown = paused ? 1 : 0;
    EM_ASM({ gloamPage.showPaused($0); }, paused ? 1 : 0);
  }
  if (paused) return;
  const front_end::held_frame frame = front_end::take_frame();
  if (!frame.pixels || !frame.is_new) return;
  // After a frame the canvas showed, only the rows in which the two differ are new.
  const row_set rows = frame.rows_since(drawn_number);
  drawn_number = frame.number;
  draw_frame(frame.pixels, frame.width, frame.height, rows);
  read_frame(frame);
  reader_look();
}

// A new frame or a box, on the thread that made it.
void post_look() {
  if (!look_posted.exchange(true)) emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_V, look);
}

// A key pressed to the game; the reader follows the keys that reach its queues.
void press_to_game(int32_t code) {
  if (press_key(code) == key_press_result::none) reader_key_pressed(code);
}

// A key typed by the page rather than a keyboard: pressed and released at once.
void type_key(int32_t code) {
  if (box_shown()) {
    answer_shown_box(code);
    return;
  }
  press_to_game(code);
  release_key(code);
}

// The text field starts over empty, on the page and here; not while an input method composes
// in it, which would lose what it composes.
void empty_field() {
  if (field_text.empty()) return;
  if (EM_ASM_INT({ return gloamPage.emptyField(); })) field_text.clear();
}

// Whether the browser is to type the key into the focused text field as well, so that the
// field holds the line as typed and a screen reader echoes it: a key that types one character
// without Ctrl, Alt or Meta, or Backspace while the field holds text. field_text follows.
bool field_types(const EmscriptenKeyboardEvent* event, int32_t code) {
  if (!EM_ASM_INT({ return gloamPage.fieldFocused(); })) return false;
  if (code == 8) {
    if (field_text.empty()) return false;
    take_back_character(field_text);
    return true;
  }
  if (event->ctrlKey || event->altKey || !is_one_character(event->key)) return false;
  field_text += event->key;
  return true;
}

// F2 says the time left: a key that no browser takes, kept from the game, whose waits for any
// key it would end (a chord would give the game its modifier first, which ends them too).
bool asks_time_left(const EmscriptenKeyboardEvent* event) {
  return std::string_view(event->code) == "F2" && !event->ctrlKey && !event->altKey && !event->shiftKey;
}

void say_time_left() {
  const auto seconds = reader_seconds_left();
  EM_ASM({ gloamPage.showTimeLeft($0); }, seconds ? static_cast<int>(*seconds) : -1);
}

// Android's soft keyboards report a key they leave to the text field as keyCode 229 (its key
// "Unidentified" or, at times, the letter); the field's input then types it, once.
constexpr int ime_key_code = 229;

EM_BOOL on_key_down(int, const EmscriptenKeyboardEvent* event, void*) {
  note_lock_state();
  // The system's own shortcuts stay the system's.
  if (event->metaKey || event->keyCode == ime_key_code) return EM_FALSE;
  if (asks_time_left(event)) {
    say_time_left();
    return EM_TRUE;
  }
  const int32_t code = dom_key_code(event->code, event->key, event->ctrlKey);
  // A box shown takes every key; those that answer nothing are dropped.
  if (box_shown()) {
    answer_shown_box(code);
    return EM_TRUE;
  }
  if (code == 0) return EM_FALSE;
  if (!held.press(key_number(event), code, is_modifier(code))) return EM_TRUE;
  press_to_game(code);
  // A key that ended a pause leaves the newest frame to show.
  look();
  // What the field types as well goes to the browser; another key (but a modifier) leaves
  // what the field holds behind.
  if (field_types(event, code)) return EM_FALSE;
  if (!is_modifier(code)) empty_field();
  // Every other key the game takes is kept from the browser: Tab, F1, Ctrl+letter, Enter.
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

// The text field changed (an input event, or the end of a composition): the keys that make the
// change reach the game. The field keeps its text, the line as typed, until the line ends
// (then it starts over empty). Returns 1 when the page is to empty it.
EMSCRIPTEN_KEEPALIVE int gloam_field_input() {
  char* const value = reinterpret_cast<char*>(EM_ASM_INT({ return allocateUTF8(gloamPage.fieldValue()); }));
  const field_edit edit = edit_between(field_text, value);
  field_text = value;
  std::free(value);
  for (int32_t i = 0; i < edit.backspaces; ++i) type_key(8);
  for (const int32_t code : edit.keys) type_key(code);
  look();
  if (!edit.line_ended) return 0;
  field_text.clear();
  return 1;
}

// A key of the page's bar: 0 Enter, 1 Pause (or, while paused, a key that ends the pause: Shift,
// which the game reads as nothing), 2 Ctrl+Break.
EMSCRIPTEN_KEEPALIVE void gloam_bar_key(int which) {
  empty_field();
  if (which == 0) type_key(13);
  if (which == 1) type_key(front_end::program_paused() ? key_left_shift : key_pause);
  if (which == 2) type_key(key_break);
  look();
}

// Where the canvas lies in the page's room for it (the stage, room_width x room_height CSS
// pixels, pixel_ratio device pixels each) in the full-screen mode in force: the canvas takes
// the device's pixels it covers and the page its place.
EMSCRIPTEN_KEEPALIVE void gloam_place_canvas(double room_width, double room_height, double pixel_ratio) {
  place_canvas(room_width, room_height, pixel_ratio, full_screen.mode.load(),
               full_screen.smooth_scaling.load());
}

// The bar's full-screen button, in one press: in, in the frame's proportions, smooth, or out.
EMSCRIPTEN_KEEPALIVE void gloam_full_screen_button() {
  fullscreen_toggle();
  carry_out_fullscreen_request();
  show_page_mode();
}

// The bar's time left, as F2 says it.
EMSCRIPTEN_KEEPALIVE void gloam_show_time_left() {
  say_time_left();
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
         "Pause holds the game, F2 tells the time left, leaving the page ends it.\n";
}

// Boxes asked for from now on wait for the page's thread, which shows them once run has
// started: a program may ask for one before then.
void prepare(int, char**) {
  open_boxes();
  open_reader(empty_field);
}

// A division by zero traps in WebAssembly rather than raising a signal; the page shows the
// trap (page.js). Kept for the contract.
void end_on_fault(int code, const char* caption, const char* text) {
  platform::end_on_fault(code, caption, text);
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
