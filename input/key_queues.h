// The two queues between the key handlers and the program thread: key_hit_queue, a ring of
// signed key_hit_codes, and key_buffer, the PC BIOS ring of (character, scan code) pairs kept
// in low_memory, the runtime's byte image of PC low memory.
//
// THREADING: the writers are press_key and release_key (window thread, housekeeping thread,
// start-up), which also run one at a time among themselves; the only reader is the program
// thread (key_hit, read_key). One mutex, held for a single slot operation, guards both
// queues, so the discard of the oldest code by a writer of a full key_hit_queue can never
// be lost against a read in progress.
#pragma once

#include <cstdint>

#include "input/key_table.h"

constexpr int key_hit_queue_slots = 8192;  // holds at most 8,191 codes

constexpr uint32_t low_memory_size = 0x500;
constexpr uint32_t key_buffer_head_address = 0x41A;  // byte offset of the next pair to read
constexpr uint32_t key_buffer_tail_address = 0x41C;  // byte offset of the next free slot
constexpr uint32_t key_buffer_slots_address = 0x41E;
// Head and tail are offsets from PC address 0x400: 30, 32, ..., 60; 62 wraps to 30.
constexpr uint8_t key_buffer_first_offset = 30;
constexpr uint8_t key_buffer_end_offset = 62;

// Zeroes low_memory and the key_hit_queue and leaves both queues empty.
void key_queues_start();

// Appends a code; when the ring is full the oldest code is discarded.
void append_key_hit(int32_t code);
// Takes the oldest code; false when the queue is empty.
bool take_key_hit(int32_t& code);

// Appends a pair at the tail; when the buffer holds 15 pairs the new one is dropped.
void append_key_pair(key_pair pair);
// Takes the pair at the head; false when the buffer is empty.
bool take_key_pair(key_pair& pair);

// Empties both queues: read index = write index, head = tail = 30.
void empty_key_queues();

// One byte of low_memory (0 outside it).
uint8_t low_memory_byte(uint32_t address);
