// The front-end contract: everything between the runtime and a front end, the folder that shows
// the game and takes its keys (window/: freeglut and OpenGL; term/: a terminal; web/: a browser
// page). A front end includes this header (and its own); the program links exactly one front
// end, and no front end includes another.
//
// A front end provides (defines, in namespace front_end; each on the process's first thread
// unless noted):
//   prepare          before the runtime's threads start: settle process-wide settings, check
//                    that the game can be shown at all.
//   run              after they have started: open, then serve keys and frames until the end.
//   usage            the text of --help.
//   message_box      a runtime error report or alert, asked from any thread.
//   end_on_fault     a thread of the process other than the program's took a fault of its
//                    own (in the signal's handler, interrupted anywhere): show the critical
//                    error as far as that allows and end the process.
//   query_key_state  the lock and modifier keys as the front end knows them now (start-up).
//   query_lock_state Caps Lock and Num Lock now (the housekeeping thread, every other pass;
//                    the front end's own thread in lock_keys_changed).
//
// A front end may call (any thread unless noted):
//   press_key, release_key  a key went down or up, as a PC key code (input/keyboard.h, with
//                           the codes' names); keys_down (input/keys_down.h) keeps one press
//                           and one release per key for a key source that repeats or loses them.
//   hand_full_screen_to     where Alt+Enter goes: a front end with full screen names its switch
//                           (input/keyboard.h), which steps the presentation core's cycle
//                           (fullscreen_switch); without one Alt+Enter does nothing.
//   request_close           the user asked to close the game.
//   tell_of_new_frames      the one way a front end learns of a new frame (present/frames.h):
//                           it names a waker, which every build that made a new frame calls on
//                           the building thread. A loop that can wait sleeps until it (the
//                           terminal's poll, the browser's page thread, the window thread's
//                           wait for events, which its waker ends).
//   end_with_fault_box_from_fresh_process  for end_on_fault: the program runs again in a
//                           process of its own only to show the box, then this one ends.
//   lock_keys_changed       the window system told of a change of Caps Lock or Num Lock (made
//                           anywhere on the desktop): query_lock_state has it now, and it is
//                           queued at once.
//   take_frame              the newest frame, a value the front end holds until it takes the
//                           next, with the rows in which it differs from a frame taken before.
//   ask_for_new_frame       the picture changed size or place: the next build is whole (the
//                           full-screen switch asks for it itself).
//   program_paused          Pause holds the game: the front end keeps the picture it shows.
//   program_waits_for_key   the game waits for a key (program_waits_in_paced_loop: at the
//                           command entry): a front end that gives keys a line at a time (the
//                           terminal's plain mode) gives the next line then.
//   the transcript          runtime/transcript.h: the frames a front end takes, for the
//                           transcript that --transcript asks for.
//   the box queue           runtime/box_queue.h: message_box for a front end whose loop cannot
//                           block; its loop takes the box and answers it.
// and, as every floor may, the operating-system services of platform/platform.h and the game's
// font (screen/font.h). A front end that shows pixels places the frame on its window or page,
// and cycles full screen with Alt+Enter, through the presentation core: present/placement.h
// and present/full_screen.h.
//
// A new front end is a folder with a CMakeLists.txt of its own (its pure part gloam_<name>_pure,
// its library, its program through gloam_add_game_program, and gloam_link_<name>_program for the
// test programs), a line in cmake/floors.txt, its name in GLOAM_FRONT_ENDS of each platform that
// has it (platform/<name>.cmake), and its tests in tests/<name>/ and tests/unit/<name>/.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/message_box.h"
#include "input/keyboard.h"
#include "input/keys_down.h"
#include "present/frames.h"

namespace front_end {

// ---- Provided by the front end ----

// Settles what must be settled before other threads run (process-wide settings such as the
// locale, which threads read without a lock) and checks that the front end can show the game
// at all; ends the process with exit code 1, after a one-line reason, when it cannot.
void prepare(int argc, char** argv);

// Opens the front end and serves it until the process ends: events, keys and frames. Ends the
// process with exit code 1 when the display cannot show the game.
void run(int argc, char** argv);

// The text of --help: how to start and play the game with this front end.
const char* usage();

// Shows a modal box with caption and text and waits for the answer. Any thread; the front
// end keeps running meanwhile. Without a display: caption and text on standard error, and
// the answer no (or ok).
box_answer message_box(std::string_view caption, std::string_view text, box_buttons buttons);

// A thread other than the program's (most likely the front end's own) took an arithmetic fault
// of its own instruction: from inside the signal's handler, where that thread may hold any
// lock (the allocator's, stdio's, the window system's), show caption and text as the front
// end can without waiting for any of them, and end the process with code. Async-signal-safe.
[[noreturn]] void end_on_fault(int code, const char* caption, const char* text);

// The keyboard's lock toggles and modifier keys now, as far as the front end can know them;
// all off where it cannot (a terminal reports characters, not keys). Start-up.
key_state query_key_state();
// Caps Lock and Num Lock now, without waiting on the display. Housekeeping thread.
lock_state query_lock_state();

// ---- Offered to the front end ----

// A frame as the front end holds it: its pixels stay as they are until the front end takes
// the next one (the builder never writes a frame the front end holds).
struct held_frame {
  const uint32_t* pixels = nullptr;  // width * height 0xAARRGGBB, rows from the top; nullptr: none yet
  const uint8_t* indexes = nullptr;  // the page's colour indexes the pixels were made from, alike
  int32_t width = 0, height = 0;
  int64_t number = 0;   // larger is newer
  bool is_new = false;  // taken just now; false: the frame already held, again
  const frame_slot* slot = nullptr;

  // The rows in which this frame differs from the frame numbered held (one the front end took
  // before): a front end that shows that frame need only take these. Every row when the frame
  // does not know that one.
  row_set rows_since(int64_t held) const;
};
// The newest frame: a newer one when one is ready, else the one already held. Front end's
// thread only.
held_frame take_frame();

// Whether Pause holds the game now: the front end keeps the picture it shows until it ends.
// Any thread.
bool program_paused();

// Whether the game waits for a key now, with the screen it drew for that in the frames: it
// has taken every key pressed so far and looks for the next one, and the newest frame shows
// the page as it stood then, or later. Once the front end holds the newest frame (no newer
// one waits), it holds that screen. Any thread.
bool program_waits_for_key();
// Whether it waits so in a paced loop that redraws the screen at each pass: the command entry,
// which takes a typed line under its running clock. Any thread.
bool program_waits_in_paced_loop();

}  // namespace front_end

// The user asked to close the game: the housekeeping thread ends the program at once.
void request_close();
// For a front end's end_on_fault: runs the program file again in a fresh process that only
// shows the box of caption and text (message_box, before anything else of the runtime
// starts), waits for it to end, then ends this process with code as platform::end_on_fault
// does. Async-signal-safe.
[[noreturn]] void end_with_fault_box_from_fresh_process(int code, const char* caption, const char* text);
// Caps Lock or Num Lock changed, as the window system tells (the front end's query_lock_state
// gives the new state from now on): the change is queued now, on the calling thread, as the
// housekeeping thread's poll would queue it, so each of a quick run of changes is queued in
// turn whether the page changes, stands still or is paused. Front end's thread.
void lock_keys_changed();
