// What the runtime offers a front end through the front-end contract.
#include "runtime/front_end.h"

#include "base/flags.h"

namespace front_end {

held_frame take_frame() {
  const frame_take take = take_frame_from_slots();
  if (take.taken < 0) return {};
  // The slot is now marked shown: its pixels are the front end's until its next take.
  const frame_slot& slot = hand_off.frame_slots[static_cast<size_t>(take.taken)];
  return {slot.rgba.data(), slot.indexes.data(), slot.width, slot.height,
          slot.mark.number, take.newly_taken,    &slot};
}

row_set held_frame::rows_since(int64_t held) const {
  return slot ? ::rows_since(*slot, held) : row_set{};
}

bool program_paused() {
  return flags.program_paused.load() != 0;
}

}  // namespace front_end
