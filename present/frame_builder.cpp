#include "present/frames.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "base/message_box.h"
#include "platform/platform.h"
#include "present/frame_convert.h"
#include "screen/surface.h"

frame_hand_off hand_off;

namespace {

row_set every_row() {
  row_set rows;
  rows.add({0, INT32_MAX});
  return rows;
}

// The builder's own state. Only the thread that builds touches it; builds never overlap,
// and the hand-over between the housekeeping and the program thread goes through
// auto_present_state, whose store and load order these plain values too.
struct builder_state {
  int64_t next_frame_number = 1;
  // The display page's pixel bytes and palette as of the last conversion. The remembered
  // size starts at 1 (no page has that size), so the first build always converts.
  std::vector<uint8_t> page_snapshot;
  size_t snapshot_size = 1;
  std::array<uint32_t, 256> palette_snapshot{};
  // For each slot, the number of the frame last converted into it (0 for none) and the rows
  // of the snapshot that changed since: a build converts only those into it, and they are
  // where that frame differs from the snapshot. A slot never filled has every row to convert.
  std::array<int64_t, frame_slot_count> filled_number{};
  std::array<row_set, frame_slot_count> stale{every_row(), every_row(), every_row()};
};

builder_state builder;

// What build_frame calls after each new frame; set by the front end (tell_of_new_frames).
std::atomic<void (*)()> new_frame_teller{nullptr};

// The acknowledgement of a mode switch's request to park the builder.
void acknowledge_pause() {
  int32_t requested = frame_pause_requested;
  if (hand_off.frame_pause_state.compare_exchange_strong(requested, frame_pause_paused))
    platform::sleep_ms(0);
}

// Takes a slot for the next build and numbers it; -1 when none can be had.
int take_build_slot() {
  std::lock_guard lock(hand_off.frame_slot_lock);
  slot_marks marks;
  for (int i = 0; i < frame_slot_count; ++i) marks[i] = hand_off.frame_slots[i].mark;
  const int index = choose_build_slot(marks);
  if (index < 0) return -1;
  hand_off.frame_slots[index].mark = {slot_state::filling, builder.next_frame_number++};
  return index;
}

// The pixel rows in which two pages of width x height bytes differ.
row_set differing_rows(const uint8_t* a, const uint8_t* b, int32_t width, int32_t height) {
  const size_t row_bytes = static_cast<size_t>(width);
  auto same_row = [&](int32_t y) {
    return std::memcmp(a + y * row_bytes, b + y * row_bytes, row_bytes) == 0;
  };
  row_set rows;
  for (int32_t y = 0; y < height; ++y) {
    if (same_row(y)) continue;
    const int32_t first = y;
    while (y + 1 < height && !same_row(y + 1)) ++y;
    rows.add({first, y});
  }
  return rows;
}

// Compares the display page with the snapshots and, when it changed, copies it into them;
// changed is set to the rows that differ (all of them unless only pixels changed). Holds
// page_lock for the read: the program thread writes the page under the same lock.
bool snapshot_changed_page(int32_t& width, int32_t& height, int& colours, row_set& changed) {
  std::lock_guard lock(page_lock);
  const surface& page = display_surface();
  // A mode switch that ran out of memory has freed the old pages and made no new one: the
  // selectors name an empty record until its 502 box ends the program. Nothing to show.
  if (page.in_use == 0 || !page.pixels || !page.palette) return false;
  width = page.width;
  height = page.height;
  // Pages of this program have at most 8 bits per pixel; the palette has 256 entries.
  colours = 1 << std::min<int>(page.bits_per_pixel, 8);
  const size_t size = size_t(width) * size_t(height);
  const size_t palette_bytes = size_t(colours) * sizeof(uint32_t);

  bool convert = false;
  changed = row_set::all(height);
  if (size != builder.snapshot_size) {
    builder.page_snapshot.assign(size, 0);
    builder.snapshot_size = size;
    convert = true;
  } else if (hand_off.force_new_frame.load() != 0 || hand_off.frame_valid.load() == 0 ||
             std::memcmp(page.palette, builder.palette_snapshot.data(), palette_bytes) != 0) {
    convert = true;
  } else if (size != 0) {
    changed = differing_rows(page.pixels, builder.page_snapshot.data(), width, height);
    convert = !changed.empty();
  }
  if (!convert) return false;
  // Outside the changed rows the snapshot already holds the page.
  for (const row_band& band : changed) {
    const size_t start = size_t(band.first) * size_t(width);
    std::memcpy(builder.page_snapshot.data() + start, page.pixels + start,
                size_t(band.last - band.first + 1) * size_t(width));
  }
  std::memcpy(builder.palette_snapshot.data(), page.palette, palette_bytes);
  return true;
}

// Turns the snapshot into 32-bit pixels through the palette snapshot, and copies its colour
// indexes beside them: the rows that changed since this slot was last filled, or every row of
// a slot of another size. Notes where the frame differs from the frames the other slots hold,
// and adds changed to the rows they lack.
void convert_snapshot(int index, int32_t width, int32_t height, const row_set& changed) {
  frame_slot& slot = hand_off.frame_slots[index];
  const size_t size = size_t(width) * size_t(height);
  row_set rows = builder.stale[index];
  rows.merge(changed);
  if (slot.rgba.size() < size || slot.width != width || slot.height != height) rows = row_set::all(height);
  if (slot.rgba.size() < size) slot.rgba.resize(size);
  if (slot.indexes.size() < size) slot.indexes.resize(size);
  slot.width = width;
  slot.height = height;
  for (const row_band& band : rows.within(height)) {
    const size_t start = size_t(band.first) * size_t(width);
    const size_t count = size_t(band.last - band.first + 1) * size_t(width);
    convert_indexed_pixels(builder.page_snapshot.data() + start, count, builder.palette_snapshot.data(),
                           slot.rgba.data() + start);
    std::memcpy(slot.indexes.data() + start, builder.page_snapshot.data() + start, count);
  }
  const int64_t number = builder.next_frame_number - 1;  // the number this build took
  for (int i = 0; i < frame_slot_count; ++i) {
    const frame_slot& other = hand_off.frame_slots[i];
    frame_difference& difference = slot.differs_from[i];
    difference = {};
    if (i != index && builder.filled_number[i] != 0 && other.width == width && other.height == height) {
      difference.number = builder.filled_number[i];
      difference.rows = builder.stale[i];
      difference.rows.merge(changed);
      difference.rows = difference.rows.within(height);
    }
  }
  for (int i = 0; i < frame_slot_count; ++i) {
    if (i == index) {
      builder.stale[i] = {};
    } else {
      builder.stale[i].merge(changed);
    }
  }
  builder.filled_number[index] = number;
}

// Hands the slot over: ready when it holds a new frame, free again when the page had not
// changed. Either way the build is counted, so the window redraws.
void finish_build_slot(int index, bool has_frame) {
  std::lock_guard lock(hand_off.frame_slot_lock);
  frame_slot& slot = hand_off.frame_slots[index];
  slot.mark.state = has_frame ? slot_state::ready : slot_state::free;
  hand_off.last_built_number = slot.mark.number;
}

}  // namespace

frame_take take_frame_from_slots() {
  std::lock_guard lock(hand_off.frame_slot_lock);
  slot_marks marks;
  for (int i = 0; i < frame_slot_count; ++i) marks[i] = hand_off.frame_slots[i].mark;
  const frame_take take = take_newest_frame(marks);
  for (int i = 0; i < frame_slot_count; ++i) hand_off.frame_slots[i].mark = marks[i];
  return take;
}

bool build_frame() {
  // A build only hands its frame to a present_frame that asked before the build began:
  // a build already under way may have read the page before the program finished it.
  const bool presenting = hand_off.auto_present_state.load() == auto_present_last_frame;

  acknowledge_pause();
  bool made = false;
  if (hand_off.frame_pause_state.load() == frame_pause_idle) {
    const int index = take_build_slot();
    if (index < 0) {
      show_message_box("Alert", "Software frame buffer: Failed to find available frame",
                       front_end::box_buttons::ok);
      return false;
    }
    int32_t width = 0, height = 0;
    int colours = 0;
    row_set rows;
    const bool changed = snapshot_changed_page(width, height, colours, rows);
    if (changed) {
      convert_snapshot(index, width, height, rows);
      hand_off.force_new_frame = 0;
      hand_off.frame_valid = 1;
    }
    finish_build_slot(index, changed);
    made = changed;
  }
  acknowledge_pause();

  int32_t handing_over = auto_present_last_frame;
  if (presenting) hand_off.auto_present_state.compare_exchange_strong(handing_over, auto_present_manual);
  if (made) {
    if (auto tell = new_frame_teller.load()) tell();
  }
  return made;
}

void tell_of_new_frames(void (*tell)()) {
  new_frame_teller = tell;
}

void ask_for_new_frame() {
  hand_off.force_new_frame = 1;
  platform::wake_sleepers();
}

void frames_start() {
  std::destroy_at(&hand_off);
  std::construct_at(&hand_off);
  builder = builder_state{};
  new_frame_teller = nullptr;
}
