/*
 * Stores key presses in two independent rings behind one mutex. Writers append and the program
 * thread takes, each call locking for itself. The rings treat overflow differently: key_hit_queue
 * gives up its oldest code, while key_buffer refuses the new pair. The second ring and its head
 * and tail live inside low_memory, so low_memory_byte sees them as they change.
 */
#include "input/key_queues.h"

#include <array>
#include <mutex>

namespace {

struct key_queues {
  // Guards every member below. Taken by the writers (press_key, release_key, keyboard_start)
  // and by the reader (the program thread's key_hit and read_key), one slot at a time.
  std::mutex lock;
  std::array<int32_t, key_hit_queue_slots> hit_slots{};
  uint32_t hit_write = 0;  // next slot to store; moved by the writers
  uint32_t hit_read = 0;   // next slot to take; moved by the reader, and by a writer's discard
  std::array<uint8_t, low_memory_size> low_memory{};
};

key_queues queues;

uint8_t next_offset(uint8_t offset) {
  const uint8_t next = static_cast<uint8_t>(offset + 2);
  return next == key_buffer_end_offset ? key_buffer_first_offset : next;
}

// Offset 30 gives 0x41E, the first slot; the scan code sits one byte after the character.
uint32_t slot_address(uint8_t offset) {
  return 0x400u + offset;
}

// Returns a reference into shared memory, so the caller must hold the lock for as long as it uses
// it.
uint8_t& head_byte() {
  return queues.low_memory[key_buffer_head_address];
}
uint8_t& tail_byte() {
  return queues.low_memory[key_buffer_tail_address];
}

// The caller holds the lock: std::mutex cannot be taken twice by one thread. Old codes and pairs
// stay in their slots, merely out of reach.
void empty_locked() {
  queues.hit_read = queues.hit_write;
  head_byte() = key_buffer_first_offset;
  tail_byte() = key_buffer_first_offset;
  queues.low_memory[key_buffer_head_address + 1] = 0;
  queues.low_memory[key_buffer_tail_address + 1] = 0;
}

}  // namespace

void key_queues_start() {
  std::lock_guard guard(queues.lock);
  queues.hit_slots.fill(0);
  queues.hit_write = 0;
  queues.hit_read = 0;
  queues.low_memory.fill(0);
  // Needed after the zero fill, because a head and tail of 0 would point outside the pair slots.
  empty_locked();
}

void append_key_hit(int32_t code) {
  std::lock_guard guard(queues.lock);
  const uint32_t next = (queues.hit_write + 1) % key_hit_queue_slots;
  // One slot stays unused so that equal indexes can only mean empty. With write 8191 and read 0,
  // next is 0, so read moves to 1 and the oldest code is lost before the new one is stored in slot
  // 8191.
  if (next == queues.hit_read) queues.hit_read = (queues.hit_read + 1) % key_hit_queue_slots;
  queues.hit_slots[queues.hit_write] = code;
  queues.hit_write = next;
}

bool take_key_hit(int32_t& code) {
  std::lock_guard guard(queues.lock);
  if (queues.hit_read == queues.hit_write) return false;
  code = queues.hit_slots[queues.hit_read];
  queues.hit_read = (queues.hit_read + 1) % key_hit_queue_slots;
  return true;
}

void append_key_pair(key_pair pair) {
  std::lock_guard guard(queues.lock);
  const uint8_t tail = tail_byte();
  const uint8_t next = next_offset(tail);
  // Tail 60 with head 30 gives next 30: moving the tail there would make a full buffer look empty.
  if (next == head_byte()) return;
  queues.low_memory[slot_address(tail)] = pair.character;
  queues.low_memory[slot_address(tail) + 1] = pair.scan;
  tail_byte() = next;
}

bool take_key_pair(key_pair& pair) {
  std::lock_guard guard(queues.lock);
  const uint8_t head = head_byte();
  if (head == tail_byte()) return false;
  pair.character = queues.low_memory[slot_address(head)];
  pair.scan = queues.low_memory[slot_address(head) + 1];
  head_byte() = next_offset(head);
  return true;
}

void empty_key_queues() {
  std::lock_guard guard(queues.lock);
  empty_locked();
}

uint8_t low_memory_byte(uint32_t address) {
  std::lock_guard guard(queues.lock);
  return address < low_memory_size ? queues.low_memory[address] : 0;
}
