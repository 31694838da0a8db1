// The three frame slots that frames pass through from the builder to a front end, and the pure
// choices of which slot the builder fills and which a front end takes, made on a copy of the
// slots' marks so that they can be tried on any marks.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "present/row_set.h"

enum class slot_state : int32_t { free = 1, filling = 2, ready = 3, shown = 4 };

constexpr int frame_slot_count = 3;

// The part of a slot that the builder and the front end decide on, under frame_slot_lock.
struct slot_mark {
  slot_state state = slot_state::free;
  int64_t number = 0;  // larger is newer; 0 before the slot first held a frame
};
using slot_marks = std::array<slot_mark, frame_slot_count>;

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

// The builder's choice: the oldest ready slot, but the highest-index free slot when there
// is one. -1 when every slot is filling or shown.
int choose_build_slot(const slot_marks& marks);

// The front end's choice, re-marking the slots as it goes: the newest ready slot newer than
// the shown one becomes shown and every older ready or shown slot becomes free; without
// such a slot the shown slot stays. taken is -1 when no slot is ready or shown.
struct frame_take {
  int taken = -1;
  bool newly_taken = false;  // taken has just become shown (a new frame to upload)
};
frame_take take_newest_frame(slot_marks& marks);
