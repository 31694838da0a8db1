/*
 * Picks slots by comparing states and frame numbers only; nothing here locks, so a caller copies
 * the marks under frame_slot_lock and writes back what take_newest_frame changed before releasing
 * it.
 */
#include "present/frame_slots.h"

row_set rows_since(const frame_slot& slot, int64_t held) {
  // An unused differs_from entry also has number 0, so a front end holding nothing must not be
  // matched against the entries.
  if (held != 0) {
    for (const frame_difference& difference : slot.differs_from) {
      if (difference.number == held) return difference.rows.within(slot.height);
    }
  }
  return row_set::all(slot.height);
}

int choose_build_slot(const slot_marks& marks) {
  int oldest_ready = -1;
  for (int i = 0; i < frame_slot_count; ++i) {
    if (marks[i].state != slot_state::ready) continue;
    if (oldest_ready < 0 || marks[i].number < marks[oldest_ready].number) oldest_ready = i;
  }
  // Reusing a ready slot drops a frame nobody has taken, so any free slot wins over it.
  for (int i = frame_slot_count - 1; i >= 0; --i) {
    if (marks[i].state == slot_state::free) return i;
  }
  return oldest_ready;
}

frame_take take_newest_frame(slot_marks& marks) {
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
  // With 4 shown and 5 and 6 ready, 6 is taken and 4 and 5 become free; a filling slot stays the
  // builder's.
  for (slot_mark& slot : marks) {
    const bool held = slot.state == slot_state::ready || slot.state == slot_state::shown;
    if (held && slot.number < marks[newest].number) slot.state = slot_state::free;
  }
  marks[newest].state = slot_state::shown;
  return {newest, true};
}
