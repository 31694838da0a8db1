// The frame hand-off between the display page and the window: three frame slots under one
// lock, the frame builder and manual/automatic presentation.
//
// THREADING: build_frame runs on the housekeeping thread while auto_present_state is not 0
// and on the program thread (inside present_frame) while it is 0; the two never overlap.
// draw_window on the window thread takes finished frames. Slot states and numbers change
// only under frame_slot_lock, held just while choosing and re-marking slots. A `filling`
// slot's pixels belong to the builder, a `shown` slot's to the window thread.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

// frame_pause_state values. Only set_screen_mode moves idle -> requested -> idle; only
// build_frame moves requested -> paused.
constexpr int32_t frame_pause_idle = 0;
constexpr int32_t frame_pause_requested = 1;
constexpr int32_t frame_pause_paused = 2;

// auto_present_state values.
constexpr int32_t auto_present_manual = 0;       // the program presents with present_frame
constexpr int32_t auto_present_automatic = 1;    // the housekeeping thread builds frames
constexpr int32_t auto_present_last_frame = -1;  // one more automatic frame, then manual

enum class slot_state : int32_t { free = 1, filling = 2, ready = 3, shown = 4 };

constexpr int frame_slot_count = 3;

// The part of a slot that the builder and the window decide on, under frame_slot_lock.
struct slot_mark {
  slot_state state = slot_state::free;
  int64_t number = 0;  // larger is newer; 0 before the slot first held a frame
};
using slot_marks = std::array<slot_mark, frame_slot_count>;

// Pixel rows first to last, inclusive; empty when first > last.
struct row_band {
  int32_t first = 0, last = -1;
  bool empty() const { return first > last; }
  friend bool operator==(const row_band&, const row_band&) = default;
};

// A set of pixel rows as at most row_set_capacity bands, in ascending order, none touching
// the next. A row added to a full set joins its band to the nearest one, with the rows between
// them: the set may then hold rows that did not change, never lack one that did. A clock's row
// and a typed line far below it stay two bands.
constexpr int row_set_capacity = 4;
struct row_set {
  std::array<row_band, row_set_capacity> bands{};
  int count = 0;

  // Rows 0 to height - 1.
  static row_set all(int32_t height);
  bool empty() const { return count == 0; }
  const row_band* begin() const { return bands.data(); }
  const row_band* end() const { return bands.data() + count; }
  void add(row_band band);
  void merge(const row_set& other);
  // The rows of the set from 0 to height - 1.
  row_set within(int32_t height) const;
  // The first to the last row of the set.
  row_band span() const;
  friend bool operator==(const row_set& a, const row_set& b) {
    return a.count == b.count && std::equal(a.begin(), a.end(), b.begin());
  }
};

// Where a frame differs from another frame: that frame's number (0 for none) and the rows.
struct frame_difference {
  int64_t number = 0;
  row_set rows;
};

// One frame: 32-bit pixels 0xAARRGGBB (bytes blue, green, red, alpha in memory), row after
// row from the top left, and the page's colour indexes they were made from, which a front
// end that shows text reads instead (screen/text_view.h). The buffers grow when a larger
// frame needs them and never shrink; both belong to whoever holds the slot, as its mark says.
// Besides its pixels a frame says where it differs from the frames the other slots held when
// it was made (the one shown, those ready), so that a front end that holds one of them need
// only take the rows that differ.
struct frame_slot {
  slot_mark mark;  // guarded by frame_slot_lock
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> rgba;    // at least width * height pixels
  std::vector<uint8_t> indexes;  // at least width * height colour indexes
  std::array<frame_difference, frame_slot_count> differs_from;
};

// The rows a front end that holds the frame numbered held must take from slot to hold the
// slot's frame: those the slot knows they differ in, or every row.
row_set rows_since(const frame_slot& slot, int64_t held);

// The hand-off's shared state (program, housekeeping and window threads). Every field starts
// at the value its member gives it.
struct frame_hand_off {
  // Written: set_screen_mode (program thread) and build_frame; read by both.
  std::atomic<int32_t> frame_pause_state{frame_pause_idle};
  // Written: present_frame and auto_present (program thread); build_frame clears
  // auto_present_last_frame. Read: the housekeeping loop, present_frame, set_screen_mode.
  // Whatever turns manual back into automatic wakes the sleepers: the housekeeping thread may
  // be asleep through a pass that had nothing to build.
  std::atomic<int32_t> auto_present_state{auto_present_automatic};
  // Written: set_screen_mode (clear) and build_frame (set); read by build_frame.
  std::atomic<int32_t> frame_valid{0};
  // Written: ask_for_new_frame (the full-screen switch, set), build_frame (clear). The setter
  // wakes the sleepers: the housekeeping thread may be resting.
  std::atomic<int32_t> force_new_frame{0};
  // Number of the slot that build_frame last finished, whether it became a frame or was
  // dropped. Written: build_frame (under frame_slot_lock). Read: draw_window, which redraws
  // when it has changed.
  std::atomic<int64_t> last_built_number{0};
  // flags.page_writes as the last build read it before it looked at the page: every page
  // write counted there is in the newest frame. Written: build_frame, once its slot is marked.
  // Read: front ends, which know by it whether the newest frame shows the page a waiting game
  // has drawn (front_end::program_waits_for_key).
  std::atomic<uint32_t> writes_built{0};
  // Guards every slot's mark (and last_built_number's pairing with it).
  std::mutex frame_slot_lock;
  std::array<frame_slot, frame_slot_count> frame_slots;
};

extern frame_hand_off hand_off;

// The builder's choice: the oldest ready slot, but the highest-index free slot when there
// is one. -1 when every slot is filling or shown.
int choose_build_slot(const slot_marks& marks);

// The window's choice, re-marking the slots as it goes: the newest ready slot newer than
// the shown one becomes shown and every older ready or shown slot becomes free; without
// such a slot the shown slot stays. taken is -1 when no slot is ready or shown.
struct window_take {
  int taken = -1;
  bool newly_taken = false;  // taken has just become shown (a new frame to upload)
};
window_take take_newest_frame(slot_marks& marks);
// The window thread's take from the shared slots, under the slot lock.
window_take take_frame_for_window();
// Whether a ready frame newer than the shown one waits: what take_newest_frame would take,
// without taking it. The second form reads the shared slots under the slot lock.
bool has_newer_frame(const slot_marks& marks);
bool newer_frame_waits();

// Builds a frame of the display page into a free (or the oldest ready) slot. True when it made
// a new frame, false when the page had not changed (or no frame could be built).
bool build_frame();
// Names what build_frame calls, on the building thread, each time it has made a new frame: the
// wake-up of a front end that sleeps until there is something to show. Any thread.
void tell_of_new_frames(void (*tell)());
// The next build makes a whole new frame even of an unchanged page (the front end's picture
// changed its size or place). Any thread.
void ask_for_new_frame();
// Presents the page as it is now and leaves presentation manual. Program thread.
void present_frame();
// Turns automatic presentation back on. Program thread.
void auto_present();

// Start-up (and tests, while no other thread runs): three free slots and every presentation
// value at its start value, including the builder's.
void frames_start();
