#include "present/frames.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include "base/flags.h"
#include "base/message_box.h"
#include "platform/platform.h"
#include "present/frame_convert.h"
#include "screen/surface.h"

frame_hand_off hand_off;

namespace {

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
  // The number of the last build that made a frame, and for each slot the rows that changed
  // since that slot was last filled: a build converts only those into it. A slot never
  // filled has all of its rows to convert.
  int64_t last_frame_number = 0;
  std::array<row_band, frame_slot_count> stale{row_band{0, INT32_MAX}, row_band{0, INT32_MAX},
                                               row_band{0, INT32_MAX}};
};

builder_state builder;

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

// The first and last pixel rows in which two pages of width x height bytes differ.
row_band differing_rows(const uint8_t* a, const uint8_t* b, int32_t width, int32_t height) {
  const size_t row_bytes = static_cast<size_t>(width);
  auto same_row = [&](int32_t y) {
    return std::memcmp(a + y * row_bytes, b + y * row_bytes, row_bytes) == 0;
  };
  row_band band{0, height - 1};
  while (band.first < height && same_row(band.first)) ++band.first;
  while (band.last >= band.first && same_row(band.last)) --band.last;
  return band;
}

// Compares the display page with the snapshots and, when it changed, copies it into them;
// changed is set to the rows that differ (all of them unless only pixels changed). Holds
// page_lock for the read: the program thread writes the page under the same lock.
bool snapshot_changed_page(int32_t& width, int32_t& height, int& colours, row_band& changed) {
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
  changed = {0, height - 1};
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
  if (size != 0 && !changed.empty()) {
    const size_t start = size_t(changed.first) * size_t(width);
    std::memcpy(builder.page_snapshot.data() + start, page.pixels + start,
                size_t(changed.last - changed.first + 1) * size_t(width));
  }
  std::memcpy(builder.palette_snapshot.data(), page.palette, palette_bytes);
  return true;
}

// Turns the snapshot into 32-bit pixels through the palette snapshot, and copies its colour
// indexes beside them: the rows that changed since this slot was last filled, or every row of
// a slot of another size. Every other slot gets changed added to the rows it lacks.
void convert_snapshot(int index, int32_t width, int32_t height, row_band changed) {
  frame_slot& slot = hand_off.frame_slots[index];
  const size_t size = size_t(width) * size_t(height);
  row_band rows = band_union(builder.stale[index], changed);
  if (slot.rgba.size() < size || slot.width != width || slot.height != height) rows = {0, height - 1};
  if (slot.rgba.size() < size) slot.rgba.resize(size);
  if (slot.indexes.size() < size) slot.indexes.resize(size);
  rows = {std::max(rows.first, 0), std::min(rows.last, height - 1)};
  slot.width = width;
  slot.height = height;
  slot.previous_number = builder.last_frame_number;
  slot.changed = changed;
  if (!rows.empty()) {
    const size_t start = size_t(rows.first) * size_t(width);
    const size_t count = size_t(rows.last - rows.first + 1) * size_t(width);
    convert_indexed_pixels(builder.page_snapshot.data() + start, count, builder.palette_snapshot.data(),
                           slot.rgba.data() + start);
    std::memcpy(slot.indexes.data() + start, builder.page_snapshot.data() + start, count);
  }
  for (int i = 0; i < frame_slot_count; ++i)
    builder.stale[i] = i == index ? row_band{} : band_union(builder.stale[i], changed);
  builder.last_frame_number = builder.next_frame_number - 1;  // the number this build took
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

row_band band_union(row_band a, row_band b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.first, b.first), std::max(a.last, b.last)};
}

int choose_build_slot(const slot_marks& marks) {
  int oldest_ready = -1;
  for (int i = 0; i < frame_slot_count; ++i) {
    if (marks[i].state != slot_state::ready) continue;
    if (oldest_ready < 0 || marks[i].number < marks[oldest_ready].number) oldest_ready = i;
  }
  for (int i = frame_slot_count - 1; i >= 0; --i) {
    if (marks[i].state == slot_state::free) return i;
  }
  return oldest_ready;
}

window_take take_newest_frame(slot_marks& marks) {
  int shown = -1;
  for (int i = 0; i < frame_slot_count; ++i) {
    if (marks[i].state == slot_state::shown) shown = i;
  }
  const int64_t mark = shown < 0 ? 0 : marks[shown].number;
  int newest = -1;
  for (int i = 0; i < frame_slot_count; ++i) {
    if (marks[i].state != slot_state::ready || marks[i].number <= mark) continue;
    if (newest < 0 || marks[i].number > marks[newest].number) newest = i;
  }
  if (newest < 0) return {shown, false};
  for (slot_mark& slot : marks) {
    const bool held = slot.state == slot_state::ready || slot.state == slot_state::shown;
    if (held && slot.number < marks[newest].number) slot.state = slot_state::free;
  }
  marks[newest].state = slot_state::shown;
  return {newest, true};
}

bool has_newer_frame(const slot_marks& marks) {
  int64_t shown = 0;
  for (const slot_mark& slot : marks) {
    if (slot.state == slot_state::shown) shown = slot.number;
  }
  for (const slot_mark& slot : marks) {
    if (slot.state == slot_state::ready && slot.number > shown) return true;
  }
  return false;
}

bool newer_frame_waits() {
  std::lock_guard lock(hand_off.frame_slot_lock);
  slot_marks marks;
  for (int i = 0; i < frame_slot_count; ++i) marks[i] = hand_off.frame_slots[i].mark;
  return has_newer_frame(marks);
}

window_take take_frame_for_window() {
  std::lock_guard lock(hand_off.frame_slot_lock);
  slot_marks marks;
  for (int i = 0; i < frame_slot_count; ++i) marks[i] = hand_off.frame_slots[i].mark;
  const window_take take = take_newest_frame(marks);
  for (int i = 0; i < frame_slot_count; ++i) hand_off.frame_slots[i].mark = marks[i];
  return take;
}

void build_frame() {
  // A build only hands its frame to a present_frame that asked before the build began:
  // a build already under way may have read the page before the program finished it.
  const bool presenting = hand_off.auto_present_state.load() == auto_present_last_frame;

  acknowledge_pause();
  if (hand_off.frame_pause_state.load() == frame_pause_idle) {
    const int index = take_build_slot();
    if (index < 0) {
      show_message_box("Alert", "Software frame buffer: Failed to find available frame",
                       front_end::box_buttons::ok);
      return;
    }
    int32_t width = 0, height = 0;
    int colours = 0;
    row_band rows;
    const bool changed = snapshot_changed_page(width, height, colours, rows);
    if (changed) {
      convert_snapshot(index, width, height, rows);
      hand_off.force_new_frame = 0;
      hand_off.frame_valid = 1;
    }
    finish_build_slot(index, changed);
  }
  acknowledge_pause();

  int32_t handing_over = auto_present_last_frame;
  if (presenting) hand_off.auto_present_state.compare_exchange_strong(handing_over, auto_present_manual);
}

void present_frame() {
  if (hand_off.auto_present_state.load() == auto_present_manual) {
    build_frame();
    return;
  }
  hand_off.auto_present_state = auto_present_last_frame;
  while (hand_off.auto_present_state.load() != auto_present_manual && !flags.program_exiting.load())
    platform::sleep_ms(1);
}

void auto_present() {
  hand_off.auto_present_state = auto_present_automatic;
  // The housekeeping thread may be asleep through a pass it had nothing to build for.
  platform::wake_sleepers();
}

void frames_start() {
  std::destroy_at(&hand_off);
  std::construct_at(&hand_off);
  builder = builder_state{};
}
