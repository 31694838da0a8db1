// What the runtime offers a front end through the front-end contract.
#include "runtime/front_end.h"

#include "base/flags.h"
#include "input/key_reads.h"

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

bool program_waits_for_key() {
  const uint32_t waited_with = flags.writes_when_waiting.load();
  // Written before the build that counts it: a difference within half the range is behind.
  const auto built_since = static_cast<int32_t>(hand_off.writes_built.load() - waited_with);
  return ::program_waits_for_key() && built_since >= 0;
}

bool program_waits_in_paced_loop() {
  return ::program_waits_in_paced_loop() && program_waits_for_key();
}

}  // namespace front_end

void lock_keys_changed() {
  poll_lock_keys();
}
