// The browser front end: the page's thread (the process's first) draws frames into the canvas
// on a timer tick, takes the page's key events and shows message boxes over the
// canvas. It never waits: the page's thread must come back to the browser for its events.
#include "runtime/front_end.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <cstdio>
#include <utility>

#include "base/flags.h"
#include "input/keyboard.h"
#include "platform/web.h"
#include "present/frames.h"
#include "present/window_state.h"
#include "web/box.h"
#include "web/canvas.h"
#include "web/web_keys.h"

namespace {

// The keys down on the page, by the browser's legacy key code (one per key), each with the code
// it went down with. A held key repeats as presses, but a modifier goes down once; a release
// of a key pressed before the page had the keyboard is not reported.
class keys_down {
 public:
  bool press(uint8_t key, int32_t code, bool modifier) {
    if (modifier && codes_[key] != 0) return false;
    codes_[key] = code;
    return true;
  }
  int32_t release(uint8_t key) { return std::exchange(codes_[key], 0); }
  void release_all() {
    for (int32_t& code : codes_) {
      if (code != 0) release_key(std::exchange(code, 0));
    }
  }

 private:
  std::array<int32_t, 256> codes_{};
};

keys_down held;
bool box_shown = false;
int64_t drawn_number = 0;  // the number of the frame the canvas shows
front_end::box_buttons shown_buttons = front_end::box_buttons::ok;

// The page's script keeps the lock state of the last key event (KeyboardEvent's
// getModifierState, which html5.h does not hand on): bit 0 Caps Lock, bit 1 Num Lock.
void note_lock_state() {
  const int locks = EM_ASM_INT({ return Module.gloamLocks | 0; });
  platform::note_lock_state({(locks & 1) != 0, (locks & 2) != 0});
}

// Carries out Alt+Enter on the page: full screen (inside the key's handler, where the browser
// allows it) or back, and the style that scales the canvas.
void apply_full_screen() {
  const int32_t request = window_side.fullscreen_request.exchange(fullscreen_none);
  if (request != fullscreen_none) window_side.fullscreen_mode = request;
  EM_ASM({ gloamPage.setMode($0, $1); }, window_side.fullscreen_mode.load(),
         window_side.smooth_scaling.load() ? 1 : 0);
}

bool is_modifier(int32_t code) {
  return code >= key_right_shift && code <= key_left_alt;
}

// The key number of an event for keys_down: the browser's legacy key code, one per key.
uint8_t key_number(const EmscriptenKeyboardEvent* event) {
  return static_cast<uint8_t>(event->keyCode & 0xFF);
}

// The tick's interval: 16 ms while frames come or keys are typed, 100 ms once the page has
// been still for a second (the intro, a help screen, the end prompt), so that a still page
// wakes the page's thread ten times a second, not sixty. A key brings the short tick back
// before its frame is built.
constexpr int busy_tick_ms = 16, still_tick_ms = 100, still_after_ms = 1000;
int tick_ms = busy_tick_ms;  // the interval the main loop starts with
double last_activity_ms = 0;

void set_tick(int ms) {
  if (ms == tick_ms) return;
  tick_ms = ms;
  emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, ms);
}

void note_activity() {
  last_activity_ms = emscripten_get_now();
  set_tick(busy_tick_ms);
}

EM_BOOL on_key_down(int, const EmscriptenKeyboardEvent* event, void*) {
  note_lock_state();
  note_activity();
  // The system's own shortcuts stay the system's.
  if (event->metaKey) return EM_FALSE;
  const int32_t code = dom_key_code(event->code, event->key, event->ctrlKey);
  if (box_shown) {
    front_end::box_answer answer;
    if (answer_of_key(code, shown_buttons, answer)) {
      box_shown = false;
      EM_ASM({ gloamPage.hideBox(); });
      answer_box(answer);
    }
    return EM_TRUE;
  }
  if (code == 0) return EM_FALSE;
  if (held.press(key_number(event), code, is_modifier(code)) &&
      press_key(code) == key_press_result::switch_full_screen) {
    fullscreen_switch();
    apply_full_screen();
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
  held.release_all();
  return EM_FALSE;
}

void show_waiting_box() {
  pending_box box;
  if (box_shown || !take_box(box)) return;
  box_shown = true;
  shown_buttons = box.buttons;
  EM_ASM({ gloamPage.showBox(UTF8ToString($0), UTF8ToString($1), $2); }, box.caption.c_str(),
         box.text.c_str(), box.buttons == front_end::box_buttons::yes_no ? 1 : 0);
}

// Each tick: a box asked for, and the newest frame when there is a newer one than the canvas
// shows (the canvas keeps its picture otherwise, and during a pause).
void on_tick() {
  show_waiting_box();
  if (flags.program_paused.load() || !newer_frame_waits()) {
    if (emscripten_get_now() - last_activity_ms > still_after_ms) set_tick(still_tick_ms);
    return;
  }
  note_activity();
  const window_take take = take_frame_for_window();
  if (take.taken < 0 || !take.newly_taken) return;
  const frame_slot& slot = hand_off.frame_slots[static_cast<size_t>(take.taken)];
  // After the frame made just before it, only the rows it changed are new.
  const row_band rows = drawn_number == slot.previous_number ? slot.changed : row_band{0, slot.height - 1};
  drawn_number = slot.mark.number;
  draw_frame(slot.rgba.data(), slot.width, slot.height, rows);
}

}  // namespace

// Calls from the page's script.
extern "C" {

// The page is going away (pagehide): the program ends as when a window is closed.
EMSCRIPTEN_KEEPALIVE void gloam_request_close() {
  request_close();
}

// A click on a button of the box shown: 0 ok, 1 yes, 2 no.
EMSCRIPTEN_KEEPALIVE void gloam_answer_box(int answer) {
  if (!box_shown) return;
  box_shown = false;
  EM_ASM({ gloamPage.hideBox(); });
  answer_box(static_cast<front_end::box_answer>(answer));
}

// The browser left full screen by itself (the player pressed Escape or left the page).
EMSCRIPTEN_KEEPALIVE void gloam_left_full_screen() {
  window_side.fullscreen_request = fullscreen_none;
  window_side.fullscreen_mode = fullscreen_off;
  window_side.smooth_scaling = false;
  EM_ASM({ gloamPage.setMode(0, 0); });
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

void prepare(int, char**) {}

void run(int, char**) {
  if (!open_canvas()) {
    std::fputs("gloamfiend: this browser gives no WebGL\n", stderr);
    platform::exit_process(1);
  }
  const char* const page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
  emscripten_set_keydown_callback(page, nullptr, EM_FALSE, on_key_down);
  emscripten_set_keyup_callback(page, nullptr, EM_FALSE, on_key_up);
  emscripten_set_blur_callback(page, nullptr, EM_FALSE, on_blur);
  EM_ASM({ gloamPage.started(); });
  // A timer drives the page's thread from here on; run never returns. Not the animation
  // frames: asking for every one keeps the browser painting 60 times a second, where a canvas
  // drawn from a timer costs a paint only when a new frame was drawn.
  emscripten_set_main_loop(on_tick, 1000 / busy_tick_ms, EM_TRUE);
}

}  // namespace front_end
